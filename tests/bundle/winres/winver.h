/* The version-record constants of the Windows SDK's winver.h that the resource script uses. */
#ifndef GIFTBOARD_WINVER_H
#define GIFTBOARD_WINVER_H

#define VS_VERSION_INFO 1
#define VS_FFI_FILEFLAGSMASK 0x0000003FL
#define VOS_NT_WINDOWS32 0x00040004L
#define VFT_APP 0x00000001L
#define VFT2_UNKNOWN 0x00000000L

#endif

# CPack settings.

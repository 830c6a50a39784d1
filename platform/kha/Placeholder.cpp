// Keeps the library non-empty until the platform sources arrive.

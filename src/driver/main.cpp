// Placeholder entry point; the main sequence replaces it.
int main() { return 0; }

// The floor of the shipped binaries' size: a program of the same toolchain that does
// nothing, linked and stripped as they are.
int main() { return 0; }

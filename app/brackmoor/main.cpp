#include <cstdio>
int main() { std::puts("brackmoor"); return 0; }

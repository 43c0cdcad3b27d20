// A stand-in for a sibling program: writes its arguments and the password it
// received through its environment to the file that TESKA_HIJO_SALIDA names.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    const char *salida = std::getenv("TESKA_HIJO_SALIDA");
    if (!salida) return 2;
    const std::string parcial = std::string(salida) + ".parcial";
    std::FILE *f = std::fopen(parcial.c_str(), "w");
    if (!f) return 3;
    for (int i = 1; i < argc; ++i) std::fprintf(f, "ARG:%s\n", argv[i]);
    const char *clave = std::getenv("V_TESKA_PASSWORD");
    std::fprintf(f, "CLAVE:%s\n", clave ? clave : "(ninguna)");
    std::fclose(f);
    return std::rename(parcial.c_str(), salida) == 0 ? 0 : 4;
}

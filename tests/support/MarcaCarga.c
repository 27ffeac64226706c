/* A library that shows it was loaded: when any process loads it, it creates the
   file named by the environment variable MARCA_CARGA. Tests hand it to places
   that must load nothing and check that the file never appears. */
#include <stdio.h>
#include <stdlib.h>

__attribute__((constructor)) static void marcarCarga(void)
{
    const char* archivo = getenv("MARCA_CARGA");
    if (archivo && *archivo) {
        FILE* f = fopen(archivo, "a");
        if (f) {
            fputs("cargada\n", f);
            fclose(f);
        }
    }
}

/* Also an entry point, so a loader that asks for one finds it and goes on. */
int sqlite3_extension_init(void* db, char** error, const void* api)
{
    (void)db;
    (void)error;
    (void)api;
    return 0;
}

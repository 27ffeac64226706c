/*
 * Each accessor returns its own function-local static, built on its first call and shared
 * afterwards.
 */
#include "ConexionesPrograma.h"
#include "data/DB_Dll.h"

DB_Dll& gDBEstadisticas()
{
    static DB_Dll objeto;
    return objeto;
}

DB_Dll& gDBRemota()
{
    static DB_Dll objeto;
    return objeto;
}

DB_Dll& gDBConsulta()
{
    static DB_Dll objeto;
    return objeto;
}

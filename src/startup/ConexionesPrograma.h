#pragma once
// The program-wide connection objects besides the main one (gDB(), data layer),
// each created on first use and kept until the program ends.
class DB_Dll;

DB_Dll& gDBEstadisticas(); // the suite's statistics database (ModGlobal::ConectarEstadisticas)
DB_Dll& gDBRemota();       // a remote database (ModGlobal::ConexionBaseRemota)
DB_Dll& gDBConsulta();     // the lookup dialogs' own object; nothing opens it unless a lookup asks

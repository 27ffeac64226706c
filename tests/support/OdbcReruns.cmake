# Tests on the demo database run a second time with server "(local)" reached
# through the ODBC backend over the SQLite ODBC driver (STATION_ODBC_SQLITE=1): the
# same statements, through the driver, must give the same results. One ctest entry
# per binary, "<binary>_odbc", labelled "odbc".
#
# The list is kept here rather than beside each binary's registration, so adding a
# binary is one line in one place. The call is deferred to the end of the top-level
# CMakeLists, when every test target exists; a binary not built in this tree is left
# out. SKIP lists the cases that test the embedded engine itself, with the reason.

set_property(GLOBAL PROPERTY STATION_ODBC_RERUNS
  # The case checks that the embedded engine serves "(local)"; through ODBC it does not.
  # A driver reads a decimal literal's text with its own parser.
  "test_ado SKIP EngineTest.ServerLocalInAnyCaseOpensTheDatabaseFileOfThatName EngineTest.DecimalLiteralsKeepEveryBitOfTheirValue"
  "test_data_base"
  "test_cuarteo_pantalla"
  "test_cuarteo_pesada SKIP BaseDesaparecida.ConfirmarSinCarpetaDeDatosEsUnErrorYNoAgregaFila"
  "test_cuarteo_impresion"
  "test_devices_impresion"
  "test_startup"
  "test_startup_gui"
  "test_report_demo"
  "test_accounting_base"
  "test_accounting_reporte"
  "test_romaneo_base"
  "test_app_acciones"
  "test_articles_grabacion"
  "test_comun_marcas"
  # The file rewritten under running stations: its tables run each route as a
  # row of their own already.
  "test_comun_estaciones SKIP Cortes/ArchivoAMedioEscribir.* Rutas/EnUnaRuta.*"
  "test_empaque_pantalla"
  "test_empaque_impresion"
  "test_articles_codigos"
  "test_articles_replicacion"
  "test_lookup"
  "test_lookup_dialogos"
  "test_comun_consulta"
  "test_cuarteo_f5"
  "test_controls_motor"
  "test_controls_grilla"
  "test_customers_cuentas"
  "test_customers_pantalla"
  "test_customers_padron"
  "test_app_espera"
  "test_app_transacciones"
)

function(station_odbc_reruns)
  get_property(reruns GLOBAL PROPERTY STATION_ODBC_RERUNS)
  foreach(entry IN LISTS reruns)
    separate_arguments(args UNIX_COMMAND "${entry}")
    list(POP_FRONT args target)
    cmake_parse_arguments(R "" "" "SKIP" ${args})
    if(NOT TARGET ${target})
      continue()
    endif()
    set(filter "*")
    if(R_SKIP)
      list(JOIN R_SKIP ":" skipped)
      set(filter "*-${skipped}")
    endif()
    add_test(NAME ${target}_odbc COMMAND ${target} --gtest_filter=${filter} --gtest_brief=1)
    set_tests_properties(${target}_odbc PROPERTIES
      ENVIRONMENT "STATION_ODBC_SQLITE=1;QT_QPA_PLATFORM=offscreen;HOME=${STATION_TEST_HOME}"
      FIXTURES_REQUIRED SuiteFolders
      LABELS odbc
      SKIP_RETURN_CODE ${STATION_TEST_SKIP_CODE}
      TIMEOUT 900)
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL station_odbc_reruns)

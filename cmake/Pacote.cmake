# Installation and the two Debian packages (CPack): "preembarque" for a plant (the module, the
# command line, its manual page, the examples) and "preembarque-tools" (the ERP stand-in and the
# search dialogs' demo), which a production ERP does not need. `make package` builds both.
set(PE_MANTENEDOR "preembarque maintainers <maintainers@users.noreply.c-seed-288bb971.example>"
    CACHE STRING "Maintainer field of the Debian packages")
set(pe_doc ${CMAKE_INSTALL_DATADIR}/doc)

# Debian wants the changelog and the manual page compressed without a time stamp.
configure_file(${CMAKE_CURRENT_LIST_DIR}/pacote/changelog.in ${PROJECT_BINARY_DIR}/pacote/changelog
               @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/pacote/changelog.gz
    COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/pacote/changelog > ${PROJECT_BINARY_DIR}/pacote/changelog.gz
    DEPENDS ${PROJECT_BINARY_DIR}/pacote/changelog VERBATIM)
add_custom_target(pe_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/pacote/changelog.gz)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS preembarque LIBRARY DESTINATION ${PE_DIR_MODULO} COMPONENT preembarque
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(TARGETS preembarque_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT preembarque)
install(FILES ${PE_MANUAL}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT preembarque)
install(FILES ${PROJECT_SOURCE_DIR}/examples/demo.login
              ${PROJECT_SOURCE_DIR}/examples/preembarque.ini.example
        DESTINATION ${pe_doc}/preembarque/examples COMPONENT preembarque)
install(TARGETS erp-host pesquisa-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
set(pe_doc_pacote ${CMAKE_CURRENT_LIST_DIR}/pacote/copyright ${PROJECT_BINARY_DIR}/pacote/changelog.gz)
install(FILES ${pe_doc_pacote} DESTINATION ${pe_doc}/preembarque COMPONENT preembarque)
install(FILES ${pe_doc_pacote} DESTINATION ${pe_doc}/preembarque-tools COMPONENT tools)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${pe_doc}/preembarque
        COMPONENT preembarque)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME preembarque)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "VELMORET Software")
set(CPACK_PACKAGE_CONTACT ${PE_MANTENEDOR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL preembarque tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PE_MANTENEDOR})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

# What the binaries load by name rather than link: Qt's platform and database plug-ins, and the
# fonts the report is drawn with.
set(CPACK_DEBIAN_PREEMBARQUE_PACKAGE_NAME preembarque)
set(CPACK_DEBIAN_PREEMBARQUE_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6sql6-sqlite, libqt6sql6-psql, fonts-liberation")
set(CPACK_DEBIAN_PREEMBARQUE_DESCRIPTION
    "pre-shipment traceability control report (R213) for the plant's ERP
libpreembarque.so is the module the ERP of a beef-processing plant loads to
print report R213, the pre-shipment traceability control sheet of fresh beef
bound for the European Union, with its search dialogs and notification log.
The preembarque command creates the stand-in ERP databases (SQLite or
PostgreSQL) and prints the report to PDF, to a printer, or as JSON or CSV.")
set(CPACK_COMPONENT_TOOLS_DEPENDS preembarque)
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME preembarque-tools)
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
    "ERP stand-in and search dialog demo for the pre-shipment module
erp-host loads libpreembarque.so the way the plant's ERP does, hands it a
login and opens report R213; pesquisa-demo shows the module's two search
dialogs over the demo database. Neither is needed by a production ERP.")
include(CPack)

# Common compiler settings for every target of the project.
add_library(pe_options INTERFACE)
target_compile_options(pe_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(PE_WERROR)
    target_compile_options(pe_options INTERFACE -Werror)
endif()
if(PE_SANITIZE)
    # float-cast-overflow is not part of "undefined": a double too large for an int must fail too.
    target_compile_options(pe_options INTERFACE -fsanitize=address,undefined,float-cast-overflow
                                                -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined,float-cast-overflow)
    target_link_options(pe_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
target_compile_definitions(pe_options INTERFACE QT_NO_KEYWORDS_FOR_SIGNALS_SLOTS_IN_HEADERS
                                                QT_USE_QSTRINGBUILDER)

# "Versao.h": the one place a program reads its version from.
configure_file(${CMAKE_CURRENT_LIST_DIR}/Versao.h.in ${PROJECT_BINARY_DIR}/gerado/Versao.h @ONLY)
add_library(pe_versao INTERFACE)
target_include_directories(pe_versao INTERFACE ${PROJECT_BINARY_DIR}/gerado)

# pe_add_library(NAME SOURCES ... [LIBS ...]): a static, position-independent part of the module.
# Its headers (*.h) form its header set, named from the source root ("base/Erros.h"), and each is
# compiled on its own (pe_verificar_cabecalhos): a header that needs an include it does not make
# fails the build, not the next file that happens to include it first.
function(pe_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    set(cabecalhos ${ARG_SOURCES})
    list(FILTER cabecalhos INCLUDE REGEX "\\.h$")
    list(FILTER ARG_SOURCES EXCLUDE REGEX "\\.h$")
    add_library(${name} STATIC ${ARG_SOURCES})
    target_sources(${name} PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}
                                  FILES ${cabecalhos})
    set_target_properties(${name} PROPERTIES VERIFY_INTERFACE_HEADER_SETS ON)
    target_link_libraries(${name} PUBLIC pe_options ${ARG_LIBS})
endfunction()

# Builds, with everything else, the one-header-per-file check of every library that asks for it.
function(pe_verificar_cabecalhos)
    add_custom_target(pe_cabecalhos_isolados ALL)
    add_dependencies(pe_cabecalhos_isolados all_verify_interface_header_sets)
endfunction()

# pe_add_test(NAME SOURCES ... [LIBS ...] [LABELS ...]): a Qt Test executable under CTest.
# Widget tests run on the offscreen platform; PostgreSQL tests read PE_TEST_PG_URI.
function(pe_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE pe_options Qt6::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;PE_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        LABELS "${ARG_LABELS}" TIMEOUT 300)
endfunction()

# pe_add_journey_test(NAME SOURCES ... [LIBS ...]): a test that drives the real windows of a
# program on the X server named by PE_TEST_DISPLAY (scripts/test.sh starts one; without it the
# test skips itself). Journey tests share that server's keyboard focus, so none runs beside another.
function(pe_add_journey_test name)
    pe_add_test(${name} ${ARGN} LABELS journey)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK tela_jornada)
endfunction()

# pe_detectar_vazamentos(TEST...): in the sanitizer build these tests, which load and unload the
# module, also fail on memory left unreachable at exit. Only third-party leaks with a reason are
# suppressed, in tests/lsan.supp; the other tests run without leak detection.
function(pe_detectar_vazamentos)
    if(PE_SANITIZE)
        foreach(teste ${ARGN})
            set_property(TEST ${teste} APPEND PROPERTY ENVIRONMENT
                "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"
                "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
        endforeach()
    endif()
endfunction()

# What keeps a clean build short on a small machine (CI has 2 cores): the Qt headers compiled
# once per build instead of once per file, sources compiled in batches, libraries compiled side
# by side, ccache when it is installed and a fast linker when there is one.

# A library's moc run only reads its own headers: it need not wait until the libraries below it
# are built, so the libraries compile side by side instead of one after the other.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

# Unity build: each target's sources are compiled in batches of this many files. A name local to a
# .cpp file (an anonymous namespace, a static function) must then be unique within its folder.
option(PMQ_UNITY_BUILD "Compile each target's sources in batches" ON)
set(CMAKE_UNITY_BUILD ${PMQ_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 12)

# Precompiled headers: the libraries share one precompiled set of the Qt headers they use, the
# test programs one with the test frameworks added (see src/CMakeLists.txt, tests/CMakeLists.txt).
option(PMQ_PCH "Precompile the Qt and test headers" ON)
set(PMQ_QT_PCH_HEADERS
    <QApplication> <QByteArray> <QColor> <QCoreApplication> <QDateTime> <QDebug> <QDir> <QFile>
    <QFont> <QHash> <QImage> <QJsonArray> <QJsonDocument> <QJsonObject> <QLabel> <QLineEdit> <QList>
    <QLoggingCategory> <QMap> <QNetworkAccessManager> <QNetworkCookie> <QNetworkReply>
    <QNetworkRequest> <QObject> <QPainter> <QPixmap> <QPointer> <QPushButton> <QRegularExpression>
    <QString> <QStringList> <QTimer> <QUrl> <QVariant> <QVariantMap> <QWidget>
    <functional> <memory> <optional>)
set(PMQ_TEST_PCH_HEADERS ${PMQ_QT_PCH_HEADERS} <QSignalSpy> <QTest> <gtest/gtest.h>)
set(PMQ_SAMPLESERVER_TEST_PCH_HEADERS ${PMQ_TEST_PCH_HEADERS} <httplib.h> <nlohmann/json.hpp>)

# Makes `targets` compile against the headers precompiled for `donor` (nothing when PMQ_PCH is off).
# The donor is a target of its own that links only what every user links, so its flags and
# macros are a subset of theirs, as a precompiled header needs.
function(pmq_reuse_pch donor)
    if(NOT PMQ_PCH)
        return()
    endif()
    foreach(target IN LISTS ARGN)
        target_precompile_headers(${target} REUSE_FROM ${donor})
    endforeach()
endfunction()

# An empty library whose only job is to compile `headers` for the targets that reuse them.
function(pmq_pch_donor name headers)
    # Written only when its text changes: a file rewritten at every configure would be compiled
    # again at every build, though nothing changed.
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp CONTENT "// Compiles the precompiled headers only.\n")
    add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
    target_link_libraries(${name} PRIVATE ${ARGN})
    if(PMQ_PCH)
        target_precompile_headers(${name} PRIVATE ${${headers}})
    endif()
endfunction()

# ccache, when installed and no launcher was chosen. Precompiled headers need its "sloppiness"
# set, or ccache would refuse to cache every file that uses them.
if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
    find_program(PMQ_CCACHE ccache)
    if(PMQ_CCACHE)
        set(CMAKE_CXX_COMPILER_LAUNCHER ${PMQ_CCACHE})
        set(CMAKE_C_COMPILER_LAUNCHER ${PMQ_CCACHE})
    endif()
endif()
foreach(lang CXX C)
    list(GET CMAKE_${lang}_COMPILER_LAUNCHER 0 _launcher)
    get_filename_component(_launcher_name "${_launcher}" NAME)
    if(_launcher_name STREQUAL "ccache")
        set(CMAKE_${lang}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
            CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
            ${CMAKE_${lang}_COMPILER_LAUNCHER})
    endif()
endforeach()

# Linking the test programs is a good part of a build: lld, else gold, else the default linker.
include(CheckLinkerFlag)
foreach(linker lld gold)
    check_linker_flag(CXX "-fuse-ld=${linker}" PMQ_HAS_LINKER_${linker})
    if(PMQ_HAS_LINKER_${linker})
        add_link_options(-fuse-ld=${linker})
        break()
    endif()
endforeach()

#pragma once
// The library that marks its loading (MarcaCarga.c): the path of the built module,
// and a marker file for one test. The control loads it once by hand, so a test
// that sees no marker knows the marker would have shown.
#include <QFile>
#include <QLibrary>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class MarcaCarga {
public:
    MarcaCarga() : m_archivo(m_dir.filePath(QStringLiteral("cargada"))) { qputenv("MARCA_CARGA", QFile::encodeName(m_archivo)); }
    ~MarcaCarga() { qunsetenv("MARCA_CARGA"); }

    static QString biblioteca() { return QStringLiteral(MARCA_CARGA_SO); }
    bool cargada() const { return QFile::exists(m_archivo); }
    void olvidar() { QFile::remove(m_archivo); }

    // Loading the library by hand does create the marker (then removed again).
    void comprobarControl()
    {
        QLibrary lib(biblioteca());
        ASSERT_TRUE(lib.load()) << qPrintable(lib.errorString());
        ASSERT_TRUE(cargada()) << "the marker library did not mark its loading";
        lib.unload();
        olvidar();
    }

private:
    QTemporaryDir m_dir;
    QString m_archivo;
};

#include "DemoDatabase.h"
#include "platform/ado/sqlite/DatabaseFile.h"
#include "platform/runtime/RuntimeError.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

DemoDatabase::DemoDatabase(Empty, const QString& name)
    : m_name(name), m_dir(std::make_unique<QTemporaryDir>())
{
    pointDataFolderHere();
}

DemoDatabase::DemoDatabase(const QString& name) : DemoDatabase(Empty{}, name)
{
    const QString source = templateFile();
    if (!QFileInfo::exists(source)) {
        ADD_FAILURE() << "The demo database template " << qPrintable(source)
                      << " is missing: build the target demo-db (it is made from db/schema.sql and db/demo.sql).";
        return;
    }
    if (!QFile::copy(source, file())) {
        ADD_FAILURE() << "Cannot copy " << qPrintable(source) << " to " << qPrintable(file());
        return;
    }
    QFile(file()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_valid = true;
}

DemoDatabase DemoDatabase::fromScripts(const QStringList& sqlFiles, const QString& name)
{
    DemoDatabase db(Empty{}, name);
    try {
        ado::sqlite::createDatabaseFile(db.file(), sqlFiles);
        db.m_valid = true;
    } catch (const RuntimeError& e) {
        ADD_FAILURE() << "Cannot make the test database: " << qPrintable(e.Description());
    }
    return db;
}

DemoDatabase::DemoDatabase(DemoDatabase&& other) noexcept
    : m_name(std::move(other.m_name)), m_dir(std::move(other.m_dir))
    , m_previousDataDir(std::move(other.m_previousDataDir)), m_hadDataDir(other.m_hadDataDir)
    , m_valid(other.m_valid), m_owner(other.m_owner)
{
    other.m_owner = false;
}

DemoDatabase::~DemoDatabase()
{
    if (!m_owner)
        return;
    if (m_hadDataDir)
        qputenv("STATION_DATA_DIR", m_previousDataDir);
    else
        qunsetenv("STATION_DATA_DIR");
}

void DemoDatabase::pointDataFolderHere()
{
    m_hadDataDir = qEnvironmentVariableIsSet("STATION_DATA_DIR");
    m_previousDataDir = qgetenv("STATION_DATA_DIR");
    qputenv("STATION_DATA_DIR", QFile::encodeName(folder()));
}

QString DemoDatabase::folder() const { return m_dir ? m_dir->path() : QString(); }

QString DemoDatabase::file() const { return QDir(folder()).filePath(m_name.toLower() + QStringLiteral(".db")); }

QString DemoDatabase::connectionString() const
{
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=(local);Database =%1;UId=%1;Pwd=%1;").arg(m_name);
}

ado::Connection DemoDatabase::open() const
{
    ado::Connection cn;
    cn.Open(connectionString());
    return cn;
}

QString DemoDatabase::templateFile()
{
    const QString build = qEnvironmentVariable("STATION_BUILD_DIR", QStringLiteral(STATION_BUILD_DIR_DEFAULT));
    return QDir(build).filePath(QStringLiteral("demo-db/demo.db"));
}

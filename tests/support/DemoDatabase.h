#pragma once
// A fresh copy of the demo database for one test: the template that the build
// makes from db/schema.sql and db/demo.sql (target demo-db) is copied into a new
// temporary folder, and STATION_DATA_DIR points at that folder until the object
// is destroyed, so "Server=(local);Database =demo" opens the copy.
#include "platform/ado/Connection.h"
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class DemoDatabase {
public:
    // Copies the demo template under `name` ("demo" gives <folder>/demo.db). A
    // missing template fails the current test with a message saying how to build it.
    explicit DemoDatabase(const QString& name = QStringLiteral("demo"));
    // A database made from SQL scripts (engine SQL, as db/schema.sql is written)
    // instead of the template: for tests that need a small schema of their own.
    static DemoDatabase fromScripts(const QStringList& sqlFiles, const QString& name = QStringLiteral("demo"));
    ~DemoDatabase();
    DemoDatabase(DemoDatabase&&) noexcept;
    DemoDatabase(const DemoDatabase&) = delete;
    DemoDatabase& operator=(const DemoDatabase&) = delete;

    bool isValid() const { return m_valid; }
    QString name() const { return m_name; }
    QString folder() const;  // the data folder (STATION_DATA_DIR)
    QString file() const;    // <folder>/<name>.db
    // "PROVIDER=SQLOLEDB;Server=(local);Database =<name>;UId=<name>;Pwd=<name>;"
    QString connectionString() const;
    ado::Connection open() const; // an open connection on the copy

    static QString templateFile(); // <build>/demo-db/demo.db

private:
    struct Empty {};
    DemoDatabase(Empty, const QString& name);
    void pointDataFolderHere();

    QString m_name;
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_previousDataDir;
    bool m_hadDataDir = false;
    bool m_valid = false;
    bool m_owner = true;
};

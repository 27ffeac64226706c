#pragma once
// A fresh database with the small test schema (engine.sql) and an open
// connection on it, for the engine's own tests.
#include "DemoDatabase.h"
#include "TestPaths.h"
#include "platform/ado/Connection.h"
#include <QDir>
#include <gtest/gtest.h>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<DemoDatabase>(DemoDatabase::fromScripts({schemaFile()}, QStringLiteral("Motor")));
        ASSERT_TRUE(db->isValid());
        cn = db->open();
    }

    static QString schemaFile() { return QDir(testpaths::sourceDir()).filePath(QStringLiteral("tests/platform/ado/engine.sql")); }

    // The first field of the first row of a query.
    Variant scalar(const QString& sql)
    {
        ado::Recordset rs = cn.Execute(sql);
        EXPECT_EQ(rs.State(), ado::adStateOpen) << qPrintable(sql);
        if (rs.State() != ado::adStateOpen || rs.EOF_())
            return Variant();
        return rs.Fields(0).Value();
    }

    // Runs a statement expected to fail and returns the error it raised.
    RuntimeError failure(const QString& sql)
    {
        try {
            cn.Execute(sql);
        } catch (const RuntimeError& e) {
            return e;
        }
        ADD_FAILURE() << "no error from: " << qPrintable(sql);
        return RuntimeError();
    }

    std::unique_ptr<DemoDatabase> db;
    ado::Connection cn;
};

#pragma once
// A local TCP port nothing listens on, for tests of connections that must fail at
// once (link Qt6::Network).
#include <QTcpServer>
#include <gtest/gtest.h>

inline quint16 closedLocalPort()
{
    QTcpServer s;
    EXPECT_TRUE(s.listen(QHostAddress::LocalHost, 0));
    const quint16 port = s.serverPort();
    s.close(); // the port the system just gave is free, and nothing answers on it
    return port;
}

#pragma once
// The beeps the program rings, as the X server tells them: an X client of the
// test's own is told of every bell rung on the display (the keyboard extension's
// bell notices) and counts them, whatever rang them.
#include <memory>

class TimbresEnX {
public:
    // Counting from now; on a display without the keyboard extension nothing is counted.
    TimbresEnX();
    ~TimbresEnX();
    TimbresEnX(const TimbresEnX&) = delete;
    TimbresEnX& operator=(const TimbresEnX&) = delete;

    bool hay() const;
    // The bells rung since counting began, every one the program rang before
    // this was asked: a round trip on the program's own connection has the
    // server done with what the program sent, and a bell of the test's own,
    // rung after that, is told after all of them.
    int Contar();

private:
    struct Cliente;
    std::unique_ptr<Cliente> m;
};

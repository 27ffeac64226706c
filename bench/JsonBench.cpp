// The JSON reader against QJsonDocument on reply-shaped texts of about 10 KB and
// 1 MB. Both get what the web client has: the reply's bytes (ours decodes them to
// text first, as the client does), in a process that keeps the memory it frees
// as the program does (KeptMemory.h). Prints times per byte and the ratios.
#include "articles/web/JSON.h"
#include "platform/runtime/KeptMemory.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <cstdio>
#include "Metas.h"

namespace {

QByteArray replyOfSize(qsizetype target)
{
    QByteArray s = R"({"data":{"description":"Leche entera larga vida 1 L","imageLinkToDownload":"https://img/x.png",)"
                   R"("imageName":"leche.png","descriptionBrand":"La Vaca","descriptionUnitOfMeasurement":"litro","prices":[)";
    for (int i = 0; s.size() < target; ++i) {
        if (i)
            s += ',';
        s += R"({"priceDate":"2025-03-)" + QByteArray::number(10 + i % 20) + R"(T10:15:00","commerce":"Comercio numero )"
           + QByteArray::number(i) + R"(","currentPrice":)" + QByteArray::number(1000 + i) + R"(.99,"isAvailable":)"
           + (i % 3 ? "true" : "false") + R"(,"availableQuantity":)" + QByteArray::number(i % 50)
           + R"(,"url":"https://shop.example/offer?id=)" + QByteArray::number(i) + R"(\u0026ref=a\/b"})";
    }
    s += "]}}";
    return s;
}

template <class F>
double nsPerRun(F&& f, int runs)
{
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < runs; ++i)
            f();
        best = std::min(best, double(t.nsecsElapsed()) / runs);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    keepFreedMemory();
    QCoreApplication app(argc, argv);
    bench::Metas metas;
    double perByte[2] = {0, 0};
    int k = 0;
    for (const qsizetype size : {qsizetype(10 * 1024), qsizetype(1024 * 1024)}) {
        const QByteArray bytes = replyOfSize(size);
        const int runs = size < 100000 ? 2000 : 20;
        const double ours = nsPerRun([&] {
            const JsonValue v = JSON::Parse(QString::fromUtf8(bytes));
            if (v.kind() != JsonValue::Dictionary || !JSON::ParseErrors().isEmpty())
                std::abort();
        }, runs);
        const double raw = nsPerRun([&] {
            QJsonParseError e;
            const QJsonDocument d = QJsonDocument::fromJson(bytes, &e);
            if (!d.isObject())
                std::abort();
        }, runs);
        perByte[k++] = ours / bytes.size();
        std::printf("%8lld bytes: reader %9.1f us, QJsonDocument %9.1f us, ratio %.2f %s\n",
                    static_cast<long long>(bytes.size()), ours / 1000, raw / 1000, ours / raw, metas.hasta(ours / raw, 4).c_str());
    }
    std::printf("reader per byte: %.2f ns at 10 KB, %.2f ns at 1 MB, ratio %.2f %s\n", perByte[0], perByte[1],
                perByte[1] / perByte[0], metas.hasta(perByte[1] / perByte[0], 1.5).c_str());
    return metas.fin();
}

// A dynamic BR Code (merchant, city, postal code, location, txid, amount)
// built by the BR Code classes and parsed back with its CRC checked, beside
// the plain concatenation of the same elements followed by the same CRC
// routine. The goal is the BR Code at most five times the plain time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "payments/pix/REZoPIXBRCode.h"

using namespace quarv;

namespace {

const char* kLocation = "pix.banco.example/qr/v2/cobv/9d36b84fc70b478fb95c12729b90ca25";
const char* kTxId = "7978c0c97ea847e78e8849634473c1f1";

std::string Elemento(const char* id, const std::string& v) {
    char len[3];
    std::snprintf(len, sizeof len, "%02zu", v.size());
    return std::string(id) + len + v;
}

void BM_BRCodeDinamicoMontadoELido(benchmark::State& state) {
    for (auto _ : state) {
        TREZoPIXQRCodeDinamico q;
        q.SetMerchantName("Mercado Avila Comercio");
        q.SetMerchantCity("Belo Horizonte");
        q.SetPostalCode("30130-010");
        q.SetURL(kLocation);
        q.SetTxId(kTxId);
        q.SetTransactionAmount(rtl::Currency::FromRaw(1234500));
        const std::string s = q.AsString();
        TREZoPIXQRCodeDinamico l;
        l.SetAsString(s);
        benchmark::DoNotOptimize(l.TxId());
    }
}
BENCHMARK(BM_BRCodeDinamicoMontadoELido);

void BM_ConcatenacaoSimplesComCRC(benchmark::State& state) {
    for (auto _ : state) {
        const std::string conta = Elemento("00", "br.gov.bcb.pix") + Elemento("25", kLocation);
        std::string s = "000201" "010212" + Elemento("26", conta) + "52040000" "5303986" + Elemento("54", "123.45") +
                        "5802BR" + Elemento("59", "Mercado Avila Comercio") + Elemento("60", "Belo Horizonte") +
                        Elemento("61", "30130010") + Elemento("62", Elemento("05", kTxId)) + "6304";
        s += PixCRC16(s);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_ConcatenacaoSimplesComCRC);

}  // namespace

BENCHMARK_MAIN();

// Barueri remittance of 1,000 RPS, each with its taker, service address and
// a 300-character description, a third of them with IR and CSLL retained.
// - provedor: the provider's ArquivoRemessa (every note through the writer,
//   its records kept as the note's RPS text, header and trailer);
// - snprintf: the same bytes written by snprintf into one buffer.
// The two files are compared once before timing. Counters: the medians of
// both times and of their ratio (provider over snprintf).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/lado_a_lado.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviderISSBarueri.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "platform/rtl/DateTime.h"

namespace {

using namespace quarv;
using namespace quarv::nfse;

// Registers the providers and loads the table before choosing the city, since the choice of
// 3505708 finds its provider through the table.
void Preparar(TREZoNFSeX& c) {
    RegistrarProvedoresNFSe();
    TConfiguracoesNFSe& k = c.Configuracoes();
    k.WebServices().Params.SetText("[ISSBarueri]\nProRecepcionar=https://barueri.exemplo/ws\n"
                                   "ProXMLNameSpace=https://barueri.exemplo/nfe\n"
                                   "[3505708]\nNome=Barueri\nUF=SP\nProvedor=ISSBarueri\n");
    c.CarregarIniServicos(false);
    k.Geral().SetCodigoMunicipio(3505708);
    k.Geral().Emitente.CNPJ = "12345678000195";
    // The same seven digits stand as a literal in the header record of RemessaSnprintf; changing
    // one without the other makes the two files differ.
    k.Geral().Emitente.InscMun = "1234567";
    k.Geral().Salvar = false;
    k.Arquivos().Salvar = false;
}

void Notas(TREZoNFSeX& c, int n) {
    c.NotasFiscais().Clear();
    for (int i = 1; i <= n; ++i) {
        TNFSe& x = c.NotasFiscais().New().NFSe();
        x.IdentificacaoRps.Numero = std::to_string(i);
        x.IdentificacaoRps.Serie = "A";
        // Also repeated as a number in the header of RemessaSnprintf, where it is padded to eleven
        // digits: 00020240305.
        x.IdentificacaoRemessa = "20240305";
        // The seconds go round with i, so note 61 is stamped 10:20:01, within the valid range.
        x.DataEmissaoRps = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 20, i % 60, 0);
        TDadosServico& s = x.Servico;
        s.CodigoTributacaoMunicipio = "701";
        s.Endereco.Endereco = "Avenida Sebastiao Davino dos Reis";
        s.Endereco.Numero = std::to_string(100 + i);
        s.Endereco.Bairro = "Jardim Tupanci";
        s.Endereco.xMunicipio = "Barueri";
        s.Endereco.UF = "SP";
        s.Endereco.CEP = "06414007";
        // Runs from 100.37 for the first note to 470.00 for the thousandth, so the totals in the
        // trailer depend on every note being added.
        s.Valores.ValorServicos = rtl::Currency::FromDouble(100 + i * 0.37);
        // Among 1,000 notes this holds for 333, each of which gets two extra records, 301 and 304.
        if (i % 3 == 0) {
            s.Valores.ValorIr = rtl::Currency::FromDouble(1.5);
            s.Valores.RetidoIr = snSim;
            s.Valores.ValorCsll = rtl::Currency::FromDouble(1);
            s.Valores.RetidoCsll = snSim;
        }
        // The semicolon is the line-break mark set in the benchmark, so each description has one
        // break to turn into a vertical bar.
        s.Discriminacao = "Suporte tecnico mensal, contrato " + std::to_string(i) + ";" + std::string(260, 'd');
        TDadosTomador& t = x.Tomador;
        // Odd notes get a 14-digit document and even ones an 11-digit one, so both values of the
        // document-type digit are written.
        t.IdentificacaoTomador.CpfCnpj = i % 2 ? "11222333000181" : "52998224725";
        t.RazaoSocial = "Cliente numero " + std::to_string(i) + " Comercio e Servicos Ltda";
        t.Endereco.Endereco = "Rua das Flores";
        t.Endereco.Numero = "10";
        t.Endereco.Complemento = "Sala 2";
        t.Endereco.Bairro = "Centro";
        t.Endereco.xMunicipio = "Barueri";
        t.Endereco.UF = "SP";
        t.Endereco.CEP = "06401000";
        t.Contato.Email = "cliente" + std::to_string(i) + "@exemplo.com.br";
    }
}

// The provider must exist, so Preparar comes first; a different provider class makes the cast
// throw std::bad_cast.
TREZoNFSeProviderISSBarueri& Provedor(TREZoNFSeX& c) {
    return dynamic_cast<TREZoNFSeProviderISSBarueri&>(*c.Provider());
}

[[gnu::noinline]] std::string RemessaProvedor(TREZoNFSeX& c) { return Provedor(c).ArquivoRemessa(); }

// Rounds instead of truncating, because a decimal amount times 100 can fall just under the whole
// number: 0.29 * 100 is 28.999999999999996 as a double and must give 29.
long long Centavos(rtl::Currency v) { return std::llround(v.ToDouble() * 100); }

// The records with snprintf: text fields "%-*.*s", numbers "%0*lld". The
// notes are ASCII, so bytes and characters agree.
[[gnu::noinline]] std::string RemessaSnprintf(TNotasFiscais& notas, const std::string& quebra) {
    // A note takes at most 2052 bytes: 1972 for its main record with the line end, and 20 for each
    // of up to four retention records. The header's 27 and the trailer's 40 fit in the extra 100.
    std::string b(static_cast<size_t>(notas.Count()) * 2100 + 100, '\0');
    char* p = b.data();
    // Gives the field width and a pointer into s, not a copy, so s has to outlive the pair. The
    // width is passed twice, as minimum and as precision, which pads short texts and cuts long
    // ones.
    auto txt = [](const std::string& s, int n) { return std::pair<int, const char*>(n, s.c_str()); };
    // snprintf returns the characters written without the closing zero, so p moves onto that zero
    // and the next piece overwrites it.
    p += std::snprintf(p, 64, "1%-7.7sPMB002%011lld\r\n", "1234567", 20240305LL);
    long long servicos = 0, retencoes = 0;
    std::string discriminacao;
    for (int i = 0; i < notas.Count(); ++i) {
        const TNFSe& n = notas[i].NFSe();
        const TDadosServico& s = n.Servico;
        const TValores& v = s.Valores;
        const TDadosTomador& t = n.Tomador;
        int a, m, d, h, mi, se, ms;
        rtl::DecodeDateTime(n.DataEmissaoRps, a, m, d, h, mi, se, ms);
        // Adds the four taxes whatever their retention flags say; the flags only decide the 301 to
        // 304 records below. Note 3 has 1.50 + 1.00, so 250 cents.
        const long long retido = Centavos(v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll);
        const std::string& doc = t.IdentificacaoTomador.CpfCnpj;
        discriminacao = s.Discriminacao;
        // The search resumes after the bar just written. quebra must not be empty, as an empty
        // text is found at every position and the loop would not end.
        for (size_t k = discriminacao.find(quebra); k != std::string::npos; k = discriminacao.find(quebra, k + 1))
            discriminacao.replace(k, quebra.size(), "|");
        const auto se1 = txt(n.IdentificacaoRps.Serie, 4);
        // This piece is 242 bytes long. The RPS number must be numeric, since std::stoll throws
        // otherwise; number 7 is written as 0000000007 with the three fixed zeros before it.
        p += std::snprintf(p, 256, "2RPS  %-*.*s     000%07lld%04d%02d%02d%02d%02d%02dE%202s", se1.first, se1.first,
                           se1.second, std::stoll(n.IdentificacaoRps.Numero), a, m, d, h, mi, se, "");
        p += std::snprintf(p, 16, "%-9.9s%c%c", s.CodigoTributacaoMunicipio.c_str(),
                           s.LocalPrestacao == lpMunicipio ? '1' : '2', s.PrestadoEmViasPublicas == snSim ? '1' : '2');
        // Both addresses share one layout, and the amounts and the taker's identification belong
        // between them, so they are written when the loop reaches the taker's address.
        for (const TEndereco* e : {&s.Endereco, &t.Endereco}) {
            if (e == &t.Endereco) {
                // A 14-digit document gives the flags 2 and 2, an 11-digit one 2 and 1, and a
                // shorter one 1 and 1. An 11-digit document is right-aligned in its 14 places,
                // with three blanks before it.
                p += std::snprintf(p, 128, "%06d%015lld%5s%015lld%c%3s2%c%14s%-60.60s", 1, Centavos(v.ValorServicos), "",
                                   retido, doc.size() >= 11 ? '2' : '1', "", doc.size() > 11 ? '2' : '1', doc.c_str(),
                                   t.RazaoSocial.c_str());
            }
            p += std::snprintf(p, 220, "%-75.75s%-9.9s%-30.30s%-40.40s%-40.40s%-2.2s%-8.8s", e->Endereco.c_str(),
                               e->Numero.c_str(), e->Complemento.c_str(), e->Bairro.c_str(), e->xMunicipio.c_str(),
                               e->UF.c_str(), e->CEP.c_str());
        }
        p += std::snprintf(p, 1200, "%-152.152s%36s%-1000.1000s\r\n", t.Contato.Email.c_str(), "",
                           discriminacao.c_str());
        // A retention record needs both the flag and an amount above zero. Note 3 writes 301 with
        // 000000000000150 for IR, and 304 with 000000000000100 for CSLL.
        if (v.RetidoIr == snSim && v.ValorIr > 0) p += std::snprintf(p, 24, "301%015lld\r\n", Centavos(v.ValorIr));
        if (v.RetidoPis == snSim && v.ValorPis > 0) p += std::snprintf(p, 24, "302%015lld\r\n", Centavos(v.ValorPis));
        if (v.RetidoCofins == snSim && v.ValorCofins > 0)
            p += std::snprintf(p, 24, "303%015lld\r\n", Centavos(v.ValorCofins));
        if (v.RetidoCsll == snSim && v.ValorCsll > 0) p += std::snprintf(p, 24, "304%015lld\r\n", Centavos(v.ValorCsll));
        // Sums are kept in whole cents, so no rounding builds up: the benchmark's 1,000 notes give
        // 28518500 for services and 83250 for retentions.
        servicos += Centavos(v.ValorServicos);
        retencoes += retido;
    }
    // The count covers the notes plus header and trailer, 1002 here; the retention records are not
    // included.
    p += std::snprintf(p, 64, "9%-7d%015lld%015lld\r\n", notas.Count() + 2, servicos, retencoes);
    // Cuts off the unused zero bytes. The string must not change size before this point, because p
    // points into its buffer.
    b.resize(static_cast<size_t>(p - b.data()));
    return b;
}

void BM_Barueri1000Rps(benchmark::State& state) {
    TREZoNFSeX c;
    Preparar(c);
    Notas(c, 1000);
    // Both writers get the same break mark, and it has to be set before the provider produces its
    // file.
    const std::string quebra = c.Configuracoes().WebServices().QuebradeLinha = ";";
    const std::string nosso = RemessaProvedor(c), deles = RemessaSnprintf(c.NotasFiscais(), quebra);
    // Timing starts only when both sides give identical bytes; otherwise the loop below finds the
    // first differing position for the error text.
    if (nosso != deles) {
        size_t i = 0;
        while (i < nosso.size() && i < deles.size() && nosso[i] == deles[i]) ++i;
        state.SkipWithError(("the files differ at byte " + std::to_string(i)).c_str());
        return;
    }
    // With these notes the size is 1985387 bytes: 27 for the header, 1,000 records of 1972, 666
    // retention records of 20 and 40 for the trailer.
    state.counters["bytes"] = static_cast<double>(nosso.size());
    for (auto _ : state) {
        bench::LadoALado(
            state, 15, "provedor",
            [&](int) {
                return bench::Medir([&] {
                    auto a = RemessaProvedor(c);
                    benchmark::DoNotOptimize(a);
                });
            },
            "snprintf",
            [&](int) {
                return bench::Medir([&] {
                    auto a = RemessaSnprintf(c.NotasFiscais(), quebra);
                    benchmark::DoNotOptimize(a);
                });
            });
    }
}
BENCHMARK(BM_Barueri1000Rps)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

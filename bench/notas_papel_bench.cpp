// Paper notes: 1,000 notes of five items each placed by built-in layout 2
// on text pages and turned into ESC/P bytes, against a plain loop that
// snprintf's the same values (same masks, same widths) at the same
// absolute positions into one buffer. Goal: within twice the plain loop.
//
// Number voiding: the gap list of a month in a series of 100,000 notes
// (about 8,900 notes in the month, every 97th number missing, every 50th
// never sent) through ListarNumerosInutilizar against the same four
// queries run plain with a loop over the numbers. Goal: within 1.5 times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/invoices/windows/ModeloNotaFiscal.h"
#include "business/invoices/windows/NotaFiscalPapel.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/PaginaTexto.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "bench/tamanho.h"

using namespace quarv;

namespace {

const int kNotas = bench::Tamanho(1000);

// The values depend on nothing but k, so every run prints the same notes and the byte counts can
// be compared.
std::vector<TNotaPapel> notas() {
    std::vector<TNotaPapel> r;
    for (int k = 0; k < kNotas; ++k) {
        TNotaPapel n;
        n.Numero = k + 1;
        n.Tipo = "S";
        n.NaturezaOperacao = "VENDA DE MERCADORIA";
        // porSnprintf writes this date as the literal numbers 1, 12 and 2026, so a change here has
        // to be made there too.
        n.DataEmissao = n.DataSaida = rtl::EncodeDate(2026, 12, 1);
        n.Nome = "CLIENTE " + std::to_string(k);
        n.CPFCNPJ = "12.345.678/0001-95";
        n.Endereco = "RUA DAS FLORES, Nº " + std::to_string(k);
        n.Bairro = "CENTRO";
        n.Cidade = "CAMPINAS";
        n.UF = "SP";
        n.CEP = "13010-000";
        n.IE = "123456789";
        n.Telefone = "(19) 3232-1234";
        for (int i = 0; i < 5; ++i) {
            TItemNotaPapel it;
            it.Codigo = "P" + std::to_string(i);
            it.Descricao = "PRODUTO NUMERO " + std::to_string(i);
            it.Unidade = "UN";
            // Item 2, for example, has quantity 3 at 12, which makes 36. The note totals further
            // down are set on their own and are not the sum of the items.
            it.Quantidade = 1 + i;
            it.ValorUnitario = rtl::Currency(10 + i);
            it.ValorTotal = rtl::Currency((10 + i) * (1 + i));
            it.ICMS = 18;
            it.ICMSBase = it.ValorTotal;
            it.CFOP = 5102;
            n.Itens.push_back(it);
        }
        n.BaseCalcICMS = n.ValorTotalProdutos = n.ValorTotalNota = rtl::Currency(200 + k);
        n.ValorICMS = rtl::Currency(36);
        n.NomeTransportador = "TRANSPORTADORA";
        n.Placa = "ABC1D23";
        n.UFPlaca = "SP";
        n.CPFCNPJTransportador = "98.765.432/0001-10";
        n.EnderecoTransportador = "AV. BRASIL 100";
        n.CidadeTransportador = "SAO PAULO";
        n.UFTransportador = "SP";
        n.IETransportador = "111222333";
        n.EspecieVolumes = "CAIXA";
        n.PesoBruto = 12.5;
        n.PesoLiquido = 11;
        n.Mensagem = "Pedido " + std::to_string(k);
        n.DadosAdicionais = "Vendedor: ANA";
        r.push_back(std::move(n));
    }
    return r;
}

// One page object collects all the notes and is turned into printer bytes once at the end, so both
// placing and conversion are timed. The first note uses the page that PaginaNotaPapel supplies; a
// new one is opened from the second note on.
size_t porModulo(const std::vector<TNotaPapel>& ns, const TModeloNF& m) {
    TPaginaTexto pg = PaginaNotaPapel(m);
    for (size_t i = 0; i < ns.size(); ++i) {
        if (i) pg.NovaPagina();
        MontarNotaPapel(pg, ns[i], m, 0);
    }
    return pg.DadosImpressora(liEscP).size();
}

// The same values at the same places: an absolute position and the pitch
// code before each, a line feed a line, a form feed a page.
size_t porSnprintf(const std::vector<TNotaPapel>& ns, const TModeloNF& m) {
    // ESC @ resets the printer, ESC 0 sets eight lines to the inch and ESC C takes the page length
    // in lines from the byte added next. The literals are split because a hex escape takes in
    // every hex digit after it: written together, "\x1b0" and "\x1bC" would each be read as one
    // longer number.
    std::string out = "\x1b@\x1b" "0\x1b" "C";
    out += static_cast<char>(m.Linhas);
    char b[512];
    // Columns count from 1. ESC $ takes its position in sixtieths of an inch, and a character at
    // ten to the inch is 6 of them wide. Column 49 gives 48 * 6 = 288, sent low byte first as 0x20
    // and then 0x01.
    auto por = [&](int col, const char* fmt, auto... a) {
        const int pos = (col - 1) * 6;
        out += "\x1b$";
        out += static_cast<char>(pos & 0xFF);
        out += static_cast<char>(pos >> 8);
        // Returns to plain ten-pitch text: DC2 ends condensed print, ESC P selects ten characters
        // to the inch, ESC W with a zero byte ends double width and ESC F ends bold. The zero is
        // added as a character because a C string would stop at it.
        out += "\x12\x1bP\x1bW";
        out += '\0';
        out += "\x1b" "F";
        // snprintf returns the length the full text would have, so the append is right only while
        // a field stays under the 512 bytes of b, as these short values do.
        const int n = std::snprintf(b, sizeof b, fmt, a...);
        out.append(b, static_cast<size_t>(n));
    };
    // Feeds lines until the target is reached and does nothing when already there or past it. It
    // cannot go back, so the fields have to be written in the order of their lines.
    auto linha = [&](int& atual, int alvo) {
        while (atual < alvo) {
            out += "\r\n";
            ++atual;
        }
    };
    for (const TNotaPapel& n : ns) {
        int l = 1;
        // In the layout X is the line and Y the column.
        linha(l, m.NumeroNF.X);
        por(m.NumeroNF.Y, "%07d", n.Numero);
        linha(l, m.Saida.X);
        por(m.Saida.Y, "X");
        linha(l, m.NaturezaOperacao.X);
        por(1, "%s", n.NaturezaOperacao.c_str());
        // The code is split at the thousands: 5102 prints as 5.102. It comes from the first item,
        // so a note needs at least one.
        por(m.CFOP.Y, "%d.%03d", n.Itens[0].CFOP / 1000, n.Itens[0].CFOP % 1000);
        linha(l, m.DataEmissao.X);
        por(m.DataEmissao.Y, "%02d/%02d/%04d", 1, 12, 2026);
        linha(l, m.Destinatario.Nome.X);
        por(1, "%s", n.Nome.c_str());
        por(m.Destinatario.CPFCNPJ.Y, "%s", n.CPFCNPJ.c_str());
        linha(l, m.Destinatario.Endereco.X);
        por(1, "%s", n.Endereco.c_str());
        por(m.Destinatario.Bairro.Y, "%.20s", n.Bairro.c_str());
        por(m.Destinatario.CEP.Y, "%s", n.CEP.c_str());
        por(m.DataSaidaEntrada.Y, "%02d/%02d/%04d", 1, 12, 2026);
        linha(l, m.Destinatario.Cidade.X);
        por(1, "%s", n.Cidade.c_str());
        por(m.Destinatario.Telefone.Y, "%.15s", n.Telefone.c_str());
        por(m.Destinatario.UF.Y, "%s", n.UF.c_str());
        por(m.Destinatario.IE.Y, "%s", n.IE.c_str());
        linha(l, m.ItensNota.LinhaInicial);
        // Each item is one formatted row from column 1. The line counter is raised by hand with
        // each line feed, so that linha still knows where the paper stands: five items leave it
        // five lines below LinhaInicial.
        for (const TItemNotaPapel& i : n.Itens) {
            por(1, "%-5.5s      %-48.48s                 %-2.2s %6g %15.2f %16.2f %3.0f", i.Codigo.c_str(),
                i.Descricao.c_str(), i.Unidade.c_str(), i.Quantidade, i.ValorUnitario.ToDouble(),
                i.ValorTotal.ToDouble(), i.ICMS);
            out += "\r\n";
            ++l;
        }
        linha(l, m.Mensagem.X - 1);
        por(1, "%s", n.Mensagem.c_str());
        linha(l, m.BaseCalcICMS.X);
        for (double v : {n.BaseCalcICMS.ToDouble(), n.ValorICMS.ToDouble(), 0.0, 0.0, n.ValorTotalProdutos.ToDouble()})
            por(1, "%14.2f", v);
        linha(l, m.ValorTotalNota.X);
        por(1, "%78.2f", n.ValorTotalNota.ToDouble());
        linha(l, m.Transportador.Nome.X);
        por(1, "%.32s", n.NomeTransportador.c_str());
        por(49, "%d", n.FretePorConta);
        por(51, "%.8s", n.Placa.c_str());
        por(60, "%.2s", n.UFPlaca.c_str());
        por(63, "%.18s", n.CPFCNPJTransportador.c_str());
        linha(l, m.Transportador.Endereco.X);
        por(1, "%.40s", n.EnderecoTransportador.c_str());
        por(43, "%.17s", n.CidadeTransportador.c_str());
        por(61, "%.2s", n.UFTransportador.c_str());
        por(65, "%.11s", n.IETransportador.c_str());
        linha(l, m.Volumes.Especie.X);
        por(14, "%.10s", n.EspecieVolumes.c_str());
        por(47, "%14.2fkg", n.PesoBruto);
        por(64, "%14.2fkg", n.PesoLiquido);
        linha(l, m.DadosAdicionais.X);
        por(1, "%s", n.DadosAdicionais.c_str());
        linha(l, m.NumeroNFSelo.X);
        por(m.NumeroNFSelo.Y, "%07d", n.Numero);
        linha(l, m.NumeroNFRecibo.X);
        por(m.NumeroNFRecibo.Y, "%07d", n.Numero);
        linha(l, m.Linhas + 1);
        out += '\f';
    }
    return out.size();
}

void BM_NotasPapel(benchmark::State& state) {
    // The notes and the layout are made once, outside the timed calls, and both sides read the
    // same ones.
    const std::vector<TNotaPapel> ns = notas();
    const TModeloNF m = ModeloNFPadrao(2);
    size_t bytes = 0;
    for (auto _ : state)
        bench::LadoALado(
            state, 21, "modulo",
            [&](int) { return bench::Medir([&] { bytes = porModulo(ns, m); }); }, "snprintf",
            [&](int) { return bench::Medir([&] { benchmark::DoNotOptimize(porSnprintf(ns, m)); }); });
    // The size of the module's output; the plain loop's size goes only to DoNotOptimize.
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_NotasPapel)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---------------------------------------------------------------- gap list

db::TIBDatabase& Base() {
    static db::TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_inutilizacao.fdb");
    // 100,000 numbers, 300 a day from 2026-01-01; every 97th missing, every
    // 50th never sent.
    db::TIBTransaction tr;
    tr.SetDefaultDatabase(&bd);
    tr.StartTransaction();
    db::TIBSQL q(&bd, &tr);
    // The block uses :i for its own variable. With parameter checking on, those names would be
    // taken for parameters of the statement to be bound.
    q.SetParamCheck(false);
    // Integer division sets the day: numbers 45300 to 54299 fall in June 2026. Number 97 has no
    // row, 50 has a row with a null REPOSITORIO_ID, and 4850, a multiple of both, has no row at
    // all.
    q.SQL().SetText(
        "execute block as declare i integer = 1; begin\n"
        " while (i <= 100000) do begin\n"
        "  if (mod(i, 97) <> 0) then\n"
        "   insert into NOTASFISCAIS (ID_NOTAFISCAL, MODELO, SERIE, NUMERO, DATAEMISSAO, HORAEMISSAO, "
        "REPOSITORIO_ID, SITUACAO) values (:i, '55', '1', :i, dateadd(day, :i / 300, date '2026-01-01'), "
        "time '10:00:00', iif(mod(:i, 50) = 0, null, 1), 0);\n"
        "  i = i + 1;\n"
        " end\n"
        "end");
    q.ExecQuery();
    // Committed so that the transactions of both sides see the notes.
    tr.Commit();
    // The connection is static, so the lambda needs no capture and the pointer stays valid after
    // this function returns.
    RegistrarBancoPrincipal([] { return &bd; });
    return bd;
}

// The same four statements, plain: the number before the month, the last
// of the month, the notes between, the voided ranges; then the loop.
size_t lacunasPlanas(db::TIBDatabase& bd) {
    db::TIBTransaction tr;
    tr.SetDefaultDatabase(&bd);
    tr.StartTransaction();
    db::TIBSQL q(&bd, &tr);
    // Runs a query for one number and gives 0 when it finds no row. The statement is closed before
    // its text is replaced and again after the value is read.
    auto numero = [&](const char* sql) {
        q.Close();
        q.SQL().SetText(sql);
        q.ExecQuery();
        const int n = q.Eof() ? 0 : q.Fields(0)->AsInteger();
        q.Close();
        return n;
    };
    // The search starts one after the last note sent before June. 45299 is a multiple of 97 and so
    // missing; 45298 is the last one sent, which makes inicial 45299. With no earlier note it
    // would be 0 + 1.
    const int inicial = numero(
                            "select first 1 NUMERO from NOTASFISCAIS where MODELO = '55' and SERIE = '1' and "
                            "DATAEMISSAO < date '2026-06-01' and REPOSITORIO_ID is not null order by DATAEMISSAO "
                            "desc, HORAEMISSAO desc, NUMERO desc") +
                        1;
    // The last note sent in June, here 54299. It is known to be sent, so the range checked ends
    // one number before it.
    const int final_ = numero(
        "select first 1 NUMERO from NOTASFISCAIS where MODELO = '55' and SERIE = '1' and DATAEMISSAO >= date "
        "'2026-06-01' and DATAEMISSAO <= date '2026-06-30' and REPOSITORIO_ID is not null order by DATAEMISSAO "
        "desc, HORAEMISSAO desc, NUMERO desc");
    // One byte for each number from inicial to final_ - 1, here 9000. It starts at 0 for no row,
    // and the query below sets 1 for a note not sent and 2 for one sent. final_ must not be below
    // inicial, or the size would wrap to a huge value.
    std::vector<unsigned char> s(static_cast<size_t>(final_ - inicial), 0);
    q.SQL().SetText(
        "select NUMERO, IIF(REPOSITORIO_ID is null, 0, 1) from NOTASFISCAIS where MODELO = '55' and SERIE = '1' and "
        "NUMERO between :A and :B");
    q.ParamByName("A")->SetAsInteger(inicial);
    q.ParamByName("B")->SetAsInteger(final_ - 1);
    for (q.ExecQuery(); !q.Eof(); q.Next())
        s[static_cast<size_t>(q.Fields(0)->AsInteger() - inicial)] = q.Fields(1)->AsInteger() ? 2 : 1;
    q.Close();
    // Two ranges overlap when each starts no later than the other ends, so this also finds a
    // voided range that begins before inicial or runs past the end.
    q.SQL().SetText(
        "select NUMERO_INICIAL, NUMERO_FINAL from NFE_INUTILIZACAO where MODELO = '55' and SERIE = '1' and "
        "NUMERO_INICIAL <= :B and NUMERO_FINAL >= :A");
    q.ParamByName("A")->SetAsInteger(inicial);
    q.ParamByName("B")->SetAsInteger(final_ - 1);
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
    }
    q.Close();
    tr.Commit();
    std::vector<std::pair<int, const char*>> lista;
    // Whatever is not marked 2 is a gap. With this data there are 93 missing numbers and 178 notes
    // not sent (180 multiples of 50, less the two that are also multiples of 97), 271 in all.
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] != 2)
            lista.emplace_back(inicial + static_cast<int>(i),
                               s[i] == 1 ? "Nota Fiscal não enviada" : "Nota Fiscal não gerada ou excluída");
    return lista.size();
}

void BM_LacunasMes(benchmark::State& state) {
    // The database is filled here, before the loop, so its 100,000 inserts stay out of the
    // measurement.
    db::TIBDatabase& bd = Base();
    size_t modulo = 0, plano = 0;
    for (auto _ : state)
        bench::LadoALado(
            state, 15, "modulo",
            [&](int) {
                return bench::Medir([&] {
                    // A new list for each call, so entries from one round cannot add to the count
                    // of the next.
                    TDMNotasFiscais::TListaInutilizarArray lista;
                    TDMNotasFiscais::ListarNumerosInutilizar(2026, 6, lista, "1", "55", &bd);
                    modulo = lista.size();
                });
            },
            "consultas", [&](int) { return bench::Medir([&] { plano = lacunasPlanas(bd); }); });
    state.counters["lacunas"] = static_cast<double>(modulo);
    // Compares the number of gaps each side found in its last round, not the entries themselves; a
    // difference makes the timing void, since the two would not have done the same work.
    if (modulo != plano) state.SkipWithError("the two lists differ");
}
BENCHMARK(BM_LacunasMes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// The exchange-file format, the value encodings, the request keys and the
// reply model with its pending totals.
#include <gtest/gtest.h>

#include <map>

#include "payments/tef/TEFComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Informacao.h"

using namespace quarv::tef;

namespace {

// The loop checks that a line splits into field, sequence and value, and that Linha() gives the
// text back exactly as it was set, even when nothing in it could be parsed.
TEST(TEFFormato, ChavesLinhasESeparador) {
    // Each half of a key is padded to three digits but not cut, so 29 and 1 give "029-001" while
    // 1234 keeps its four digits.
    EXPECT_EQ(ChaveTEF(7, 0), "007-000");
    EXPECT_EQ(ChaveTEF(29, 1), "029-001");
    EXPECT_EQ(ChaveTEF(1234, 5), "1234-005");
    struct {
        const char* linha;
        int campo, sequencia;
        const char* valor;
    } casos[] = {
        {"899-103 = 1050", 899, 103, "1050"},
        {"1234-005 = x", 1234, 5, "x"},
        {"005-000 = A = B", 5, 0, "A = B"},   // only the first separator counts
        {"012-000 =", 12, 0, ""},              // the separator without its blank at the end
        {"sem separador", 0, 0, ""},
        {"abc-def = v", 0, 0, "v"},
    };
    for (const auto& c : casos) {
        TREZoTEFLinha l;
        l.SetLinha(c.linha);
        EXPECT_EQ(l.Identificacao(), c.campo) << c.linha;
        EXPECT_EQ(l.Sequencia(), c.sequencia) << c.linha;
        EXPECT_EQ(l.Informacao().AsString(), c.valor) << c.linha;
        EXPECT_EQ(l.Linha(), c.linha);
    }
    TREZoTEFLinha l;
    l.SetLinha("899-103 = 1050");
    // Amounts carry two implied decimals and no separator: the text "1050" is 10.50.
    EXPECT_DOUBLE_EQ(l.Informacao().AsFloat(), 10.50);
    EXPECT_EQ(l.Chave(), "899-103");
}

TEST(TEFFormato, CodificacoesDosValores) {
    rtl::TREZoInformacao i;
    struct {
        double valor;
        const char* texto;
    } valores[] = {{0.05, "005"}, {10.50, "1050"}, {0, ""}, {-1.5, "-150"}, {1.005, "101"}, {123456.78, "12345678"}};
    // 1.005 is stored in binary slightly below its decimal value, so multiplying by 100 and
    // rounding would give 100. The expected "101" requires the rounding to follow the decimal
    // figure. Zero becomes empty text, not "000".
    for (const auto& c : valores) {
        i.SetAsFloat(c.valor);
        EXPECT_EQ(i.AsString(), c.texto) << c.valor;
    }
    // Points and commas are skipped and the last two digits are always cents, so "1.050" is 10.50
    // and not a thousand. Text that is no number reads as 0 instead of throwing.
    for (const auto& [texto, valor] : std::vector<std::pair<std::string, double>>{
             {"1050", 10.50}, {" 10,50 ", 10.50}, {"1.050", 10.50}, {"abc", 0}, {" ", 0}, {"-150", -1.5}}) {
        i.SetAsString(texto);
        EXPECT_DOUBLE_EQ(i.AsFloat(), valor) << texto;
    }
    i.SetAsInteger(0);
    EXPECT_EQ(i.AsString(), "");
    i.SetAsString(" 42 ");
    EXPECT_EQ(i.AsInteger(), 42);
    i.SetAsString("4x");
    EXPECT_EQ(i.AsInteger(), 0);

    // Dates: the century of the current year, invalid days read as 0.
    const rtl::TDateTime em2026 = rtl::EncodeDate(2026, 6, 15);
    // Six digits are day, month and a two-digit year, and the reference date passed in supplies
    // the century: 010224 seen from 2026 is 1 February 2024.
    i.SetAsString("010224");
    EXPECT_EQ(i.AsDate(em2026), rtl::EncodeDate(2024, 2, 1));
    i.SetAsString("31022026");
    EXPECT_EQ(i.AsDate(em2026), 0);
    i.SetAsString("01/02/2024");
    EXPECT_EQ(i.AsDate(em2026), rtl::EncodeDate(2024, 2, 1));
    i.SetAsDate(rtl::EncodeDate(2024, 2, 1));
    EXPECT_EQ(i.AsString(), "01022024");
    i.SetAsTime(rtl::EncodeTime(14, 5, 9, 0));
    EXPECT_EQ(i.AsString(), "140509");
    EXPECT_NEAR(i.AsTime(), rtl::EncodeTime(14, 5, 9, 0), 1e-9);
    // Hour 25 does not exist, so the result is 0. That is also the value of midnight, which means
    // a caller cannot tell the two apart from the result.
    i.SetAsString("256000");
    EXPECT_EQ(i.AsTime(), 0);

    // A date-time without its year: the current one, or the year before
    // when the day would lie more than a day ahead.
    i.SetAsString("3112235959");
    // Ten minutes into 1 January 2027, a stamp of 31/12 23:59:59 would lie almost a year ahead if
    // given the current year, so it belongs to 2026.
    EXPECT_EQ(i.AsTimeStamp(rtl::EncodeDateTime(2027, 1, 1, 0, 10, 0, 0)),
              rtl::EncodeDateTime(2026, 12, 31, 23, 59, 59, 0));
    i.SetAsString("1506101500");
    EXPECT_EQ(i.AsTimeStamp(em2026), rtl::EncodeDateTime(2026, 6, 15, 10, 15, 0, 0));
    i.SetAsString("1506231500");   // later today: still this year
    EXPECT_EQ(i.AsTimeStamp(em2026), rtl::EncodeDateTime(2026, 6, 15, 23, 15, 0, 0));
    i.SetAsString("1606101500");   // more than a day ahead: the year before
    EXPECT_EQ(i.AsTimeStamp(em2026), rtl::EncodeDateTime(2025, 6, 16, 10, 15, 0, 0));
    // This form puts the year first, yyyymmddhhnnss, so unlike the ten-digit stamp it needs no
    // reference date to be read back.
    i.SetAsTimeStampSQL(rtl::EncodeDateTime(2026, 3, 5, 14, 7, 9, 0));
    EXPECT_EQ(i.AsString(), "20260305140709");
    EXPECT_EQ(i.AsTimeStampSQL(), rtl::EncodeDateTime(2026, 3, 5, 14, 7, 9, 0));

    // "S" is not true here, although field 899-001 below carries an S or N flag. Such a flag
    // therefore cannot be read through AsBoolean.
    i.SetAsString("1");
    EXPECT_TRUE(i.AsBoolean());
    i.SetAsString("S");
    EXPECT_FALSE(i.AsBoolean());

    // Bytes: the Windows-1252 form escaped; a malformed escape stays.
    i.SetAsBinary("AÇÃO\r\nfim");
    EXPECT_EQ(i.AsString(), "A\\xC7\\xC3O\\x0D\\x0Afim");
    EXPECT_EQ(i.AsBinary(), "AÇÃO\r\nfim");
    // "ZZ" is not hexadecimal and "4" is only one digit, so neither sequence is an escape and both
    // pass through unchanged.
    EXPECT_EQ(rtl::DesescaparBytes("a\\xZZ\\x4"), "a\\xZZ\\x4");
}

TEST(TEFFormato, GravarLerEArquivo) {
    TREZoTEFArquivo a;
    a.GravaInformacao(29, 2, "linha 2");
    a.GravaInformacao(1, 0, "7");
    a.GravaInformacao(29, 1, "linha 1");
    a.GravaInformacao(1, 0, "8");   // the second write of a key replaces it
    a.GravaInformacao(1234, 0, "x");
    // Five writes leave four lines, because the second write of 001-000 replaces the first.
    ASSERT_EQ(a.Count(), 4);
    EXPECT_EQ(a.Conteudo(), (std::vector<std::string>{"001-000 = 8", "029-001 = linha 1", "029-002 = linha 2",
                                                      "1234-000 = x"}));
    a.GravaInformacao(29, 2, "");   // an empty value deletes the field
    EXPECT_EQ(a.AchaLinha(29, 2), -1);
    // A missing field reads as one space: "" trimmed, 0 as a number.
    EXPECT_EQ(a.LeInformacao(3, 0).AsString(), " ");
    EXPECT_EQ(a.LeInformacao(3, 0).AsInteger(), 0);
    EXPECT_EQ(a.LeInformacao(3, 0).AsFloat(), 0);

    const std::string pasta = rtl::CreateTempDir({}, "quarv-tef-formato");
    const std::string arquivo = pasta + "/x.001";
    a.GravaInformacao(30, 0, "Transação aprovada");
    a.GravarArquivo(arquivo, true);
    // The accented letters are single Windows-1252 bytes on disk (E7 and E3), and each line ends
    // in CR LF, the last one included. Field 029-002 is absent because its empty value deleted it
    // above.
    EXPECT_EQ(rtl::ReadFileBytes(arquivo),
              "001-000 = 8\r\n029-001 = linha 1\r\n030-000 = Transa\xE7\xE3o aprovada\r\n1234-000 = x\r\n");
    // No lines: an existing file is left alone.
    TREZoTEFArquivo vazio;
    vazio.GravarArquivo(arquivo);
    EXPECT_GT(rtl::FileSize(arquivo), 0);

    TREZoTEFArquivo lido;
    lido.LeArquivo(pasta + "/x.*");   // a mask finds it
    EXPECT_EQ(lido.Conteudo(), a.Conteudo());
    EXPECT_EQ(lido.LeInformacao(30).AsString(), "Transação aprovada");
    try {
        lido.LeArquivo(pasta + "/nada.001");
        FAIL();
    } catch (const EREZoTEFArquivo& e) {
        EXPECT_EQ(e.Message(), "Arquivo: " + pasta + "/nada.001 não encontrado");
    }
    // The failed read also drops the lines loaded before it, so code that catches the error cannot
    // mistake an earlier file's content for the new one.
    EXPECT_EQ(lido.Count(), 0);
    // Lines read out of order are sorted, equal lines kept once.
    lido.SetTexto("009-000 = 0\n001-000 = 5\r\n009-000 = 0\r\n\r\n000-000 = CRT");
    EXPECT_EQ(lido.Conteudo(), (std::vector<std::string>{"000-000 = CRT", "001-000 = 5", "009-000 = 0"}));
    rtl::DeleteTree(pasta);
}

// Writes in any order, replacements and deletions, with reads between them,
// against a plain sorted map of the same operations.
TEST(TEFFormato, EscritasEmQualquerOrdem) {
    TREZoTEFArquivo a;
    a.SetTexto("001-000 = 1\r\n005-000 = 5\r\n009-000 = 9\r\n");
    std::map<std::string, std::string> esperado = {{"001-000", "1"}, {"005-000", "5"}, {"009-000", "9"}};
    // A fixed seed makes each run draw the same operations, so the step number printed on a
    // failure can be reproduced. The unsigned arithmetic wraps by definition, and the upper bits
    // are used because the low bits of such a generator repeat quickly.
    uint32_t semente = 71;
    auto sorteio = [&](uint32_t n) {
        semente = semente * 1103515245u + 12345u;
        return (semente >> 16) % n;
    };
    for (int passo = 0; passo < 3000; ++passo) {
        // Twelve fields by three sequences give only 36 keys, so 3000 steps replace and delete
        // existing lines many times over. With three-digit padding, the map's text order is also
        // the order expected of the file.
        const std::string chave = ChaveTEF(static_cast<int>(sorteio(12)), static_cast<int>(sorteio(3)));
        const std::string valor = sorteio(4) == 0 ? std::string() : "v" + std::to_string(passo);
        a.GravaInformacao(chave, valor);
        if (valor.empty()) esperado.erase(chave);
        else esperado[chave] = valor;
        // Reading on about one step in five lets several writes pile up first, so the ordering and
        // the last-write-wins rule are tested on batches as well as on single writes.
        if (sorteio(5) == 0) {
            std::vector<std::string> linhas;
            for (const auto& [k, v] : esperado) linhas.push_back(k + " = " + v);
            ASSERT_EQ(a.Conteudo(), linhas) << passo;
            EXPECT_EQ(a.LeInformacao(chave).AsString(), valor.empty() ? " " : valor);
        }
    }
    // A copy and a file see the pending writes too.
    a.GravaInformacao("000-000", "ATV");
    TREZoTEFArquivo b(a);
    EXPECT_EQ(b.Conteudo().front(), "000-000 = ATV");
    // Fifteen characters are the 13 of "000-000 = ATV" plus CR and LF.
    EXPECT_EQ(a.Texto().substr(0, 15), "000-000 = ATV\r\n");
}

TEST(TEFFormato, RequisicaoEscreveCadaChave) {
    TREZoTEFDReq r;
    EXPECT_EQ(r.TipoPessoa(), "F");
    r.SetHeader("CNC");
    r.SetID(42);
    // Only the digits of the document number survive: "NF 12-34" is stored as "1234".
    r.SetDocumentoVinculado("NF 12-34");
    r.SetValorTotal(10.5);
    // Currency 0 must still be written as "0". Going through SetAsInteger would give empty text,
    // and an empty value deletes the field.
    r.SetMoeda(0);
    r.SetNSU(" 123 ");
    r.SetCodigoAutorizacaoTransacao(" A1 ");
    // One date-time fills two keys, the date in 022-000 and the time in 023-000.
    r.SetDataHoraTransacaoComprovante(rtl::EncodeDateTime(2026, 3, 5, 14, 7, 9, 0));
    r.SetRede("REDE");
    r.SetFinalizacao("F1");
    EXPECT_EQ(r.DocumentoVinculado(), "1234");
    EXPECT_EQ(r.Conteudo().Conteudo(),
              (std::vector<std::string>{"000-000 = CNC", "001-000 = 42", "002-000 = 1234", "003-000 = 1050",
                                        "004-000 = 0", "010-000 = REDE", "012-000 = 123", "013-000 = A1",
                                        "022-000 = 05032026", "023-000 = 140709", "027-000 = F1"}));
    r.Clear();
    EXPECT_EQ(r.Conteudo().Count(), 0);
    EXPECT_EQ(r.ID(), 0);
}

// A reply built from lines.
TREZoTEFDRespTXT Resposta(const std::vector<std::string>& linhas) {
    TREZoTEFDRespTXT r;
    r.Conteudo().SetConteudo(linhas);
    // Setting the lines alone does not fill the typed members; this call derives them, so it has
    // to come after SetConteudo.
    r.ConteudoToProperty();
    return r;
}

TEST(TEFResposta, ViasDoComprovanteEAspas) {
    // 028-000 gives the lines per copy, so six receipt lines split into three and three. Quotes
    // and blanks at the ends go even when a quote has no partner, as in the second and third
    // lines.
    const TREZoTEFDRespTXT seis = Resposta({"028-000 = 3", "029-001 = \"a\"", "029-002 = \"b", "029-003 = c\"",
                                            "029-004 =  \"d\" ", "029-005 = e", "029-006 = f"});
    EXPECT_EQ(seis.ImagemComprovante1aVia, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(seis.ImagemComprovante2aVia, (std::vector<std::string>{"d", "e", "f"}));
    EXPECT_TRUE(seis.Confirmar);
    // With lines for one copy only, the second copy repeats the first instead of staying empty.
    const TREZoTEFDRespTXT tres = Resposta({"028-000 = 3", "029-001 = a", "029-002 = b", "029-003 = c"});
    EXPECT_EQ(tres.ImagemComprovante2aVia, tres.ImagemComprovante1aVia);
    EXPECT_FALSE(Resposta({"009-000 = 0"}).Confirmar);
    // A receipt key with a negative line number ("029--68") is no receipt line.
    const TREZoTEFDRespTXT negativa = Resposta({"028-000 = 2", "029--68 = x", "029-001 = a", "029-002 = b"});
    EXPECT_EQ(negativa.ImagemComprovante1aVia, (std::vector<std::string>{"a", "b"}));
}

TEST(TEFResposta, AprovacaoParcelamentoETipos) {
    struct {
        const char* status;
        bool aprovada, sucesso;
    } status[] = {{"0", true, true}, {"00", true, false}, {" p1 ", true, false}, {"P1", true, false},
                  {"1", false, false}, {"", false, false}, {"FF", false, false}};
    // Approval and Sucesso differ: "00" and "P1" approve the transaction, but of these cases only
    // a plain "0" sets Sucesso. The status is compared without regard to blanks or case, as " p1 "
    // shows.
    for (const auto& c : status) {
        const TREZoTEFDRespTXT r = Resposta({std::string("009-000 = ") + c.status});
        EXPECT_EQ(r.TransacaoAprovada(), c.aprovada) << c.status;
        EXPECT_EQ(r.Sucesso, c.sucesso) << c.status;
    }
    EXPECT_EQ(Resposta({"017-000 = 0"}).ParceladoPor, parcLoja);
    EXPECT_EQ(Resposta({"017-000 = 1"}).ParceladoPor, parcADM);
    EXPECT_EQ(Resposta({"009-000 = 0"}).ParceladoPor, parcNenhum);
    // The type in 011-000 can settle several members at once: 40 is debit, in instalments and
    // financed by the administrator, without any 017-000 line.
    const TREZoTEFDRespTXT quarenta = Resposta({"011-000 = 40"});
    EXPECT_TRUE(quarenta.Debito);
    EXPECT_EQ(quarenta.TipoOperacao, opParcelado);
    EXPECT_EQ(quarenta.ParceladoPor, parcADM);
    const TREZoTEFDRespTXT trinta = Resposta({"011-000 = 30"});
    EXPECT_FALSE(trinta.Debito || trinta.Credito);
    EXPECT_EQ(trinta.TipoOperacao, opOutras);
    const TREZoTEFDRespTXT predatado = Resposta({"011-000 = 21", "024-000 = 10082026"});
    EXPECT_EQ(predatado.TipoOperacao, opPreDatado);
    EXPECT_EQ(predatado.DataPreDatado, rtl::EncodeDate(2026, 8, 10));
    EXPECT_TRUE(Resposta({"011-000 = 11"}).Credito);

    // Instalments are joined by sequence number: 019-002, 020-002 and 021-002 are the due date,
    // amount and NSU of the second one, found at index 1.
    const TREZoTEFDRespTXT p = Resposta({"018-000 = 2", "019-001 = 01092026", "019-002 = 01102026",
                                         "020-001 = 5000", "020-002 = 5000", "021-001 = N1", "021-002 = N2",
                                         "022-000 = 05032026", "023-000 = 140709", "565-010 = XX11123456789012",
                                         "715-018 =  411122X1234XXXX ", "010-000 = REDE"});
    ASSERT_EQ(p.Parcelas.size(), 2u);
    EXPECT_EQ(p.Parcelas[1].Vencimento, rtl::EncodeDate(2026, 10, 1));
    EXPECT_DOUBLE_EQ(p.Parcelas[1].Valor, 50.0);
    EXPECT_EQ(p.Parcelas[1].NSUParcela, "N2");
    EXPECT_EQ(p.DataHoraTransacaoComprovante, rtl::EncodeDateTime(2026, 3, 5, 14, 7, 9, 0));
    // The first four characters of 565-010 are skipped and the next eleven are taken, which leaves
    // out the final 2.
    EXPECT_EQ(p.DocumentoPessoa, "12345678901");
    // After trimming, the first six characters of 715-018 are the BIN and the eighth to eleventh
    // are the last four digits.
    EXPECT_EQ(p.BIN, "411122");
    EXPECT_EQ(p.NFCeSAT.UltimosQuatroDigitos, "1234");
    EXPECT_EQ(p.Rede, "REDE");
}

TEST(TEFResposta, CamposInternosECopia) {
    TREZoTEFDRespTXT r = Resposta({"000-000 = CRT", "003-000 = 1000", "899-103 = 500", "899-001 = s",
                                   "899-002 = 03", "899-003 = 2", "899-105 = True", "999-999 = 0"});
    // The total adds the internal field 899-103 to 003-000: 10.00 + 5.00.
    EXPECT_DOUBLE_EQ(r.ValorTotal, 15.00);
    EXPECT_TRUE(r.CNFEnviado());
    EXPECT_EQ(r.IndiceFPG_ECF(), "03");
    EXPECT_EQ(r.OrdemPagamento(), 2);
    EXPECT_TRUE(r.TrailerOk());
    // The setters keep the content in step, so a copy reads them back.
    r.SetCNFEnviado(false);
    r.SetOrdemPagamento(999);
    r.TipoGP = gpTefDial;
    TREZoTEFDRespTXT copia;
    copia.Assign(r);
    EXPECT_FALSE(copia.CNFEnviado());
    EXPECT_EQ(copia.OrdemPagamento(), 999);
    EXPECT_EQ(copia.TipoGP, gpTefDial);
    // Clearing the flag stores an explicit "N" instead of removing the line, so the content still
    // records it.
    EXPECT_EQ(copia.Conteudo().LeInformacao(899, 1).AsString(), "N");
    // Clear keeps Voucher and the end-to-end id for the provider to set.
    r.Voucher = true;
    r.Clear();
    EXPECT_TRUE(r.Voucher);
    EXPECT_EQ(r.Conteudo().Count(), 0);
    EXPECT_EQ(r.OrdemPagamento(), 0);
}

TEST(TEFResposta, TotaisDasPendentes) {
    TREZoTEFDRespostasPendentes p;
    p.SaldoAPagar = 100.00;
    auto r = std::make_unique<TREZoTEFDRespTXT>();
    r->ValorTotal = 60.00;
    r->Desconto = 5.00;
    // The reference is taken before ownership moves into the list, so that the reply can still be
    // changed from here after Add.
    TREZoTEFDResp& primeira = *r;
    p.Add(std::move(r));
    // 100.00 less 60.00 paid and 5.00 discount. The discount is positive in the reply and negative
    // in TotalDesconto.
    EXPECT_DOUBLE_EQ(p.SaldoRestante(), 35.00);
    EXPECT_DOUBLE_EQ(p.TotalDesconto(), -5.00);
    auto s = std::make_unique<TREZoTEFDRespTXT>();
    s->ValorTotal = 20.10;
    s->Saque = 0.10;
    p.Add(std::move(s));
    // Cash handed out is not payment for the sale: 60.00 + 20.10 - 0.10 = 80.00, and the 5.00
    // discount then leaves 15.00 to pay.
    EXPECT_DOUBLE_EQ(p.TotalPago(), 80.00);
    EXPECT_DOUBLE_EQ(p.SaldoRestante(), 15.00);
    primeira.SetOrdemPagamento(1);   // registered: no longer counts
    // With the first reply out, its discount goes too: 100.00 - (20.10 - 0.10) = 80.00.
    EXPECT_DOUBLE_EQ(p.SaldoRestante(), 80.00);
}

}  // namespace

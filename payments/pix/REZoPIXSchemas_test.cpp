/*
 * Pins down the JSON contract of the PIX schemas by filling objects, reading provider answers or
 * loading INI text, then comparing AsJSON with exact strings. Exact comparison also fixes the key
 * order, the amounts with two decimals and the parts left out when empty. Further cases check
 * which setters and readers refuse a value and with what message. Each test builds its own
 * objects, and the INI test is the one that touches the disk, through a temporary file it deletes
 * itself.
 */
#include <gtest/gtest.h>

#include "payments/pix/REZoPIXCob.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"

using namespace quarv;

namespace {

// The calendar every charge answer carries.
const std::string kCalendario = R"("calendario":{"criacao":"2024-05-10T14:30:00.000-03:00","expiracao":3600})";

// Checks that empty parts are left out and that keys follow the schema's order and not the order
// of assignment.
TEST(PixSchemas, RegraDeEscritaEOrdem) {
    TREZoPIXCobSolicitada c;
    EXPECT_EQ(c.AsJSON(), "{}");
    // The amount is set before the calendar yet is written after it. Currency 25 comes out as the
    // string "25.00", with both decimals.
    c.valor.original = rtl::Currency(25);
    c.calendario.expiracao = 3600;
    EXPECT_EQ(c.AsJSON(), R"({"calendario":{"expiracao":3600},"valor":{"original":"25.00"}})");
    // Goes in with punctuation and comes out as bare digits in the expected text.
    c.devedor.Setcpf("111.444.777-35");
    c.devedor.Setnome("Ana");
    c.Setchave("loja@empresa.com.br");
    EXPECT_EQ(c.AsJSON(),
              R"({"calendario":{"expiracao":3600},"devedor":{"cpf":"11144477735","nome":"Ana"},)"
              R"("valor":{"original":"25.00"},"chave":"loja@empresa.com.br"})");
    // Differs from the number above in the last check digit alone, so nothing but the digit check
    // can refuse it.
    EXPECT_THROW(c.devedor.Setcpf("111.444.777-36"), EREZoPixException);
    // The failed call must not have disturbed the value stored earlier.
    EXPECT_EQ(c.devedor.cpf(), "11144477735");
    EXPECT_THROW(c.Setchave("x"), EREZoPixException);

    // A revision sends just what changes: with the status set and nothing else, no empty calendar
    // or amount appears.
    TREZoPIXCobRevisada r;
    r.status = TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    EXPECT_EQ(r.AsJSON(), R"({"status":"REMOVIDA_PELO_USUARIO_RECEBEDOR"})");

    TREZoPIXDevolucaoSolicitada d;
    d.valor = rtl::Currency(10);
    EXPECT_EQ(d.AsJSON(), R"({"valor":"10.00"})");
    d.Setdescricao(std::string(150, 'a'));
    EXPECT_EQ(d.descricao().size(), 140u);

    // Unlike the charge request, which gives {} when blank, a problem writes its type, title and
    // status even when nothing was set.
    TREZoPIXProblema p;
    EXPECT_EQ(p.AsJSON(), R"({"type":"","title":"","status":0})");
}

// Reads a full paid charge with a nested PIX and refund, then sends it through a copy and a second
// parse.
TEST(PixSchemas, CobrancaCompletaDoPSP) {
    const char* resposta = R"({
      "calendario":{"criacao":"2024-05-10T14:30:00.000-03:00","expiracao":3600},
      "txid":"7978c0c97ea847e78e8849634473c1f1","revisao":0,
      "loc":{"id":789,"location":"pix.example.com/qr/v2/9d36b84f","tipoCob":"cob"},
      "location":"pix.example.com/qr/v2/9d36b84f","status":"CONCLUIDA",
      "valor":{"original":"37.00"},"chave":"loja@empresa.com.br",
      "pixCopiaECola":"000201...",
      "pix":[{"endToEndId":"E12345678202405101730abcdefghijk","txid":"7978c0c97ea847e78e8849634473c1f1",
              "valor":"37.00","horario":"2024-05-10T14:31:00.000-03:00",
              "componentesValor":{"original":37},
              "devolucoes":[{"id":"D12345678202405101730abcdefghijk","rtrId":"D9","valor":"37.00",
                             "status":"DEVOLVIDO","horario":{"solicitacao":"2024-05-10T15:00:00.000-03:00"}}]}]})";
    TREZoPIXCobCompleta c;
    c.SetAsJSON(resposta);
    EXPECT_EQ(c.status, TREZoPIXStatusCobranca::stcCONCLUIDA);
    EXPECT_EQ(c.txId(), "7978c0c97ea847e78e8849634473c1f1");
    // The offset -03:00 is held as 180 minutes, with the sign turned round.
    EXPECT_EQ(c.calendario.criacao_Bias, 180);
    EXPECT_EQ(c.loc.id, 789);
    EXPECT_EQ(c.loc.tipoCob, TREZoPIXTipoCobranca::tcoCob);
    // ASSERT ends the test here on a wrong count, before the next lines index an element that
    // might not exist.
    ASSERT_EQ(c.pix.Count(), 1);
    EXPECT_EQ(c.pix[0].endToEndId(), "E12345678202405101730abcdefghijk");
    // This amount arrives as the JSON number 37, while the others are strings such as "37.00";
    // both forms have to give the same Currency.
    EXPECT_EQ(c.pix[0].componentesValor.original.valor, rtl::Currency(37));
    ASSERT_EQ(c.pix[0].devolucoes.Count(), 1);
    EXPECT_EQ(c.pix[0].devolucoes[0].status, TREZoPIXStatusDevolucao::stdDEVOLVIDO);
    EXPECT_EQ(c.pix[0].devolucoes[0].horario.solicitacao_Bias, 180);

    // Written back and read again: the same document.
    TREZoPIXCobCompleta copia;
    // The copy takes the long way through Assign, so a nested list that Assign forgot would show
    // up as a difference below.
    copia.Assign(c);
    TREZoPIXCobCompleta relido;
    relido.SetAsJSON(copia.AsJSON());
    EXPECT_EQ(relido.AsJSON(), c.AsJSON());
    // The comparison above would still pass if both sides lost the offset in the same way. This
    // line proves that the bias of 180 is written back as -03:00, milliseconds included.
    EXPECT_NE(c.AsJSON().find(R"("criacao":"2024-05-10T14:30:00.000-03:00")"), std::string::npos);
}

// Money of a PSP's answer is a number or a string of the API's form: what is
// neither is refused with its key named, never read as 0.
TEST(PixSchemas, ValoresQueNaoSaoValorSaoRecusados) {
    // Each entry is pasted in as raw JSON, so the entries with inner quotes test strings and the
    // others test numbers, objects, arrays or booleans. 10.005 fails for its third decimal, and
    // 1.5E2 for its exponent although it equals 150.
    for (const char* ruim : {R"("NaN")", R"("0x1F")", R"("1e400")", R"("-10.00")", "-10.00", "{}", "[]",
                             R"("")", R"("10,00")", R"("10.001")", "true", "10.005", "1e3", R"("1e3")", "1.5E2"}) {
        SCOPED_TRACE(ruim);
        // A new object for each case keeps an earlier reading from hiding a later failure.
        TREZoPIXCobCompleta c;
        try {
            c.SetAsJSON(std::string(R"({"txid":"7978c0c97ea847e78e8849634473c1f1",)") + kCalendario +
                        R"(,"valor":{"original":)" + ruim + "}}");
            // Reached when the bad amount was accepted. ADD_FAILURE records that and lets the loop
            // go on with the remaining cases.
            ADD_FAILURE() << "read as " << c.valor.original.ToDouble();
        } catch (const EREZoPixException& e) {
            // rfind with position 0 gives 0 exactly when the message starts with this text. The
            // rest of the message varies with the case, so it is left open.
            EXPECT_EQ(std::string(e.what()).rfind("Valor inválido em original: '", 0), 0u) << e.what();
        }
    }
    // An answer that must carry its amount and does not: refused, never 0,00.
    for (const char* semValor :
         {R"("valor":{}})", R"("valor":{"modalidadeAlteracao":1}})", R"("valor":{"original":null}})"}) {
        // Each text also carries the brace that closes the outer document, which is why the call
        // below adds none.
        SCOPED_TRACE(semValor);
        TREZoPIXCobCompleta c;
        try {
            c.SetAsJSON("{" + kCalendario + "," + semValor);
            ADD_FAILURE() << "read as " << c.valor.original.ToDouble();
        } catch (const EREZoPixException& e) {
            // A null amount gives the same message as a missing key, and so does an object with
            // other keys but no original.
            EXPECT_STREQ(e.what(), "Valor ausente em original");
        }
    }
    {
        // A received PIX has its amount at the top level, so the message names the key valor. The
        // horario is missing too, but the missing amount is what gets reported.
        TREZoPIX p;
        try {
            p.SetAsJSON(R"({"endToEndId":"E12345678202405101730abcdefghijk","txid":"abc"})");
            ADD_FAILURE() << "read as " << p.valor.ToDouble();
        } catch (const EREZoPixException& e) {
            EXPECT_STREQ(e.what(), "Valor ausente em valor");
        }
    }
    for (const char* bom : {R"("37.00")", R"("37")", "37", "37.5", "37.00"}) {
        TREZoPIXCobCompleta c;
        c.SetAsJSON("{" + kCalendario + R"(,"valor":{"original":)" + bom + "}}");
        // std::string makes this a comparison of text and not of pointers. Both 37 and 37.5 are
        // exact as doubles, so plain equality holds.
        EXPECT_EQ(c.valor.original.ToDouble(), std::string(bom) == "37.5" ? 37.5 : 37) << bom;
    }
}

// The same setter accepts or refuses a txid depending on IsBacen.
TEST(PixSchemas, SettersComIsBacen) {
    TREZoPIX p;
    p.Settxid(std::string(25, 'a'));
    EXPECT_EQ(p.txid().size(), 25u);
    p.SetIsBacen(true);
    // The same 25 letters that were accepted above are refused once the flag is on.
    EXPECT_THROW(p.Settxid(std::string(25, 'a')), EREZoPixException);
    // Accepted even in strict mode, but stored as no txid at all.
    p.Settxid("***");
    EXPECT_EQ(p.txid(), "");
    EXPECT_THROW(p.SetendToEndId("E1"), EREZoPixException);

    TREZoPIXCobGerada g;
    g.SetAsJSON("{" + kCalendario + R"(,"valor":{"original":"1.00"},"txid":"abc12345678901234567"})");
    EXPECT_EQ(g.txId(), "abc12345678901234567");   // the reader does not check
    // Turning the flag on does not recheck what is already held. The setter then refuses the same
    // 20 characters that the reader stored.
    g.SetIsBacen(true);
    EXPECT_THROW(g.SettxId("abc12345678901234567"), EREZoPixException);
}

TEST(PixSchemas, ComponentesERetirada) {
    TREZoPIXSaqueTroco s("saque", "prestadorDeServicoDeSaque");
    s.valor = rtl::Currency(5);
    EXPECT_EQ(s.AsJSON(), "{}");   // without an agent modality it is empty
    s.modalidadeAgente = TREZoPIXModalidadeAgente::maAGTEC;
    // Five digits go in and eight come out, filled with zeros on the left, as a JSON string and
    // not a number.
    s.SetprestadorDoServicoDeSaque(12345);
    EXPECT_EQ(s.AsJSON(),
              R"({"saque":{"valor":"5.00","modalidadeAlteracao":0,"modalidadeAgente":"AGTEC",)"
              R"("prestadorDeServicoDeSaque":"00012345"}})");
    // Nine digits do not fit the field of eight.
    EXPECT_THROW(s.SetprestadorDoServicoDeSaque(100000000), EREZoPixException);

    TREZoPIXCobValor v;
    v.original = rtl::Currency(1);
    v.retirada.saque.modalidadeAgente = TREZoPIXModalidadeAgente::maAGTOT;
    // Both parts are filled on purpose: when withdrawal and change are both present, saque alone
    // is written.
    v.retirada.troco.modalidadeAgente = TREZoPIXModalidadeAgente::maAGTOT;
    const std::string j = v.AsJSON();
    EXPECT_NE(j.find("\"saque\""), std::string::npos);
    EXPECT_EQ(j.find("\"troco\""), std::string::npos);
}

TEST(PixSchemas, InfoAdicionaisELimites) {
    TREZoPIXCobSolicitada c;
    // Fills the list to its limit, with names from item_1 to item_50.
    for (int i = 0; i < 50; ++i) c.infoAdicionais.New()->Setnome("item_" + std::to_string(i + 1));
    // The fifty-first entry is refused.
    EXPECT_THROW(c.infoAdicionais.New(), EREZoPixException);
    // Find ignores case, while the stored name keeps the case it was given.
    ASSERT_NE(c.infoAdicionais.Find("ITEM_7"), nullptr);
    EXPECT_EQ(c.infoAdicionais.Find("ITEM_7")->nome(), "item_7");

    TREZoPIXDesconto d;
    d.modalidade = TREZoPIXDescontoModalidade::pdmValorFixo;
    auto* e = d.descontosDataFixa.New();
    e->data = rtl::EncodeDate(2024, 6, 1);
    e->valorPerc = rtl::Currency(2);
    // The entry stays in the list and is written as {}, its date left out, because an entry
    // without a value counts as empty.
    d.descontosDataFixa.New()->data = rtl::EncodeDate(2024, 6, 2);   // no value: empty
    EXPECT_EQ(d.AsJSON(),
              R"({"desconto":{"modalidade":1,"descontoDataFixa":[{"data":"2024-06-01","valorPerc":"2.00"},{}]}})");
    // The third entry still fits; the fourth, on the next line, is refused.
    d.descontosDataFixa.New();
    EXPECT_THROW(d.descontosDataFixa.New(), EREZoPixException);
    // The dated entries are still in the list, but this modality writes valorPerc in their place.
    // The modality goes out as its number, 3.
    d.modalidade = TREZoPIXDescontoModalidade::pdmValorDiaCorrido;
    d.valorPerc = rtl::Currency(1);
    EXPECT_EQ(d.AsJSON(), R"({"desconto":{"modalidade":3,"valorPerc":"1.00"}})");

    TREZoPIXCobVSolicitada v;
    // The time of 15:30 is given to show that it is dropped: the JSON carries the date alone. The
    // zero validadeAposVencimento is written all the same.
    v.calendario.SetdataDeVencimento(rtl::EncodeDateTime(2024, 7, 1, 15, 30, 0, 0));
    v.valor.original = rtl::Currency(100);
    EXPECT_EQ(v.AsJSON(),
              R"({"calendario":{"dataDeVencimento":"2024-07-01","validadeAposVencimento":0},)"
              R"("valor":{"original":"100.00"}})");
    TREZoPIXCobVGerada g;
    g.status = TREZoPIXStatusCobranca::stcATIVA;
    // A generated charge writes its txid key even when the txid is empty.
    EXPECT_NE(g.AsJSON().find(R"("txid":"")"), std::string::npos);
}

}  // namespace

// A request loaded from what the INI writer wrote, as content and as a file:
// the defaults, the pairs up to the first missing counter, appended to the
// pairs already there; the refusals of a text that is neither.
TEST(PixSchemas, PedidosLidosDoIni) {
    // Has no file name, so the loaders below receive the INI content itself through Text().
    rtl::TMemIniFile escrito;
    escrito.WriteString("CobSolicitada", "chave", "loja@empresa.com.br");
    escrito.WriteString("CobSolicitada", "solicitacaoPagador", "Pedido 12");
    escrito.WriteFloat("CobSolicitada", "valorOriginal", 1500.25);
    escrito.WriteBool("CobSolicitada", "modalidadeAlteracao", true);
    escrito.WriteString("CobSolicitada", "devedorCPF", "111.444.777-35");
    escrito.WriteString("CobSolicitada", "devedorNome", "Ana");
    escrito.WriteString("infoAdicionais001", "nome", "Pedido");
    escrito.WriteString("infoAdicionais001", "valor", "12");
    // Number 002 is missing, so reading stops after 001 and this pair must not appear in the
    // result.
    escrito.WriteString("infoAdicionais003", "nome", "Depois da falta");
    // The status is given by position, and 3 stands for REMOVIDA_PELO_USUARIO_RECEBEDOR.
    escrito.WriteString("CobRevisada", "status", "3");
    TREZoPIXCobSolicitada c;
    // Loading does not clear the list, so this pair stays and comes first, with an empty valor.
    c.infoAdicionais.New()->Setnome("Antes");
    c.LoadFromIni(escrito.Text());
    // The INI gives no expiry, so the 3600 here is the loader's default.
    EXPECT_EQ(c.AsJSON(), R"({"calendario":{"expiracao":3600},"devedor":{"cpf":"11144477735","nome":"Ana"},)"
                          R"("valor":{"original":"1500.25","modalidadeAlteracao":1},"chave":"loja@empresa.com.br",)"
                          R"("solicitacaoPagador":"Pedido 12","infoAdicionais":[{"nome":"Antes","valor":""},)"
                          R"({"nome":"Pedido","valor":"12"}]})");
    // The same text serves both requests, since each loader reads the section with its own name.
    TREZoPIXCobRevisada r;
    r.LoadFromIni(escrito.Text());
    EXPECT_EQ(r.status, TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR);
    EXPECT_EQ(r.calendario.expiracao, 3600);

    // Here the loader is given a path, so the INI needs a real file.
    rtl::TMemIniFile v(rtl::CreateTempFile({}, "cobv", ".ini"));
    v.WriteString("CobVSolicitada", "chave", "11144477735");
    // Half a day is noon; the date alone is expected in the JSON.
    v.WriteDateTime("CobVSolicitada", "dataDeVencimento", rtl::EncodeDate(2027, 3, 10) + 0.5);
    v.WriteInteger("CobVSolicitada", "validadeAposVencimento", 30);
    v.WriteFloat("CobVSolicitada", "valorOriginal", 250);
    v.WriteInteger("CobVSolicitada", "multaModalidade", 2);
    v.WriteFloat("CobVSolicitada", "multaValorPercentual", 2);
    v.WriteInteger("CobVSolicitada", "jurosModalidade", 3);
    v.WriteFloat("CobVSolicitada", "jurosValorPercentual", 1.5);
    v.WriteInteger("CobVSolicitada", "descontoModalidade", 3);
    v.WriteFloat("CobVSolicitada", "descontoValorPercentual", 0.5);
    v.WriteString("CobVSolicitada", "devedorCNPJ", "11.222.333/0001-81");
    v.WriteString("CobVSolicitada", "devedorNome", "Empresa");
    v.WriteInteger("CobVRevisada", "status", 1);
    v.WriteString("CobVRevisada", "chave", "x");
    // TMemIniFile keeps its changes in memory until this call. Without it the loader would not
    // find them on disk.
    v.UpdateFile();
    TREZoPIXCobVSolicitada cv;
    cv.LoadFromIni(v.FileName());
    EXPECT_EQ(cv.AsJSON(), R"({"chave":"11144477735","calendario":{"dataDeVencimento":"2027-03-10",)"
                           R"("validadeAposVencimento":30},"devedor":{"cnpj":"11222333000181","nome":"Empresa"},)"
                           R"("valor":{"original":"250.00","desconto":{"modalidade":3,"valorPerc":"0.50"},)"
                           R"("juros":{"modalidade":3,"valorPerc":"1.50"},"multa":{"modalidade":2,"valorPerc":"2.00"}}})");
    TREZoPIXCobVRevisada rv;
    try {
        rv.LoadFromIni(v.FileName());
        ADD_FAILURE() << "a key the due-date request checks";
    } catch (const EREZoPixException& e) {
        EXPECT_NE(std::string(e.what()).find("Chave Inválida"), std::string::npos) << e.what();
    }
    // Deleted before the last load on purpose: the same path then serves as the case of a file
    // that does not exist.
    rtl::DeleteFile(v.FileName());
    // Neither INI content nor usable file names: an empty text, one with angle brackets and one
    // with a tab.
    for (const char* texto : {"", "pedido<1>.ini", "a\tb.ini"}) {
        try {
            cv.LoadFromIni(texto);
            ADD_FAILURE() << texto;
        } catch (const EREZoPixException& e) {
            EXPECT_STREQ(e.what(), "String INI informada não é válida.") << texto;
        }
    }
    try {
        cv.LoadFromIni(v.FileName());
        ADD_FAILURE();
    } catch (const EREZoPixException& e) {
        EXPECT_EQ(std::string(e.what()), "Arquivo: " + v.FileName() + " não encontrado.");
    }
    rtl::TMemIniFile fora;
    // No interest modality has the number 9, so the loader must refuse it and not convert it
    // blindly.
    fora.WriteInteger("CobVSolicitada", "jurosModalidade", 9);
    EXPECT_THROW(TREZoPIXCobVSolicitada().LoadFromIni(fora.Text()), EREZoPixException);

    // The refund request: its description as read (no cut), its nature by
    // position, its amount; a nature past the last refused.
    rtl::TMemIniFile devolucao;
    // All 150 characters are expected back, whereas Setdescricao would keep 140.
    devolucao.WriteString("DevolucaoSolicitada", "descricao", std::string(150, 'd'));
    devolucao.WriteInteger("DevolucaoSolicitada", "naturezaDevolucao", 2);
    devolucao.WriteFloat("DevolucaoSolicitada", "valor", 12.5);
    TREZoPIXDevolucaoSolicitada d;
    d.LoadFromIni(devolucao.Text());
    EXPECT_EQ(d.AsJSON(), R"({"descricao":")" + std::string(150, 'd') + R"(","natureza":"RETIRADA","valor":"12.50"})");
    TREZoPIXDevolucaoSolicitada padrao;
    // A section with nothing but an amount: the nature falls back to position 0, ndNENHUMA, and is
    // left out of the JSON.
    padrao.LoadFromIni("[DevolucaoSolicitada]\nvalor=3\n");
    EXPECT_EQ(padrao.natureza, TREZoPIXNaturezaDevolucao::ndNENHUMA);
    EXPECT_EQ(padrao.AsJSON(), R"({"valor":"3.00"})");
    // Position 2 was RETIRADA, the last nature, so 3 is the first value out of range.
    devolucao.WriteInteger("DevolucaoSolicitada", "naturezaDevolucao", 3);
    try {
        TREZoPIXDevolucaoSolicitada().LoadFromIni(devolucao.Text());
        ADD_FAILURE() << "a nature past the last";
    } catch (const EREZoPixException& e) {
        EXPECT_STREQ(e.what(), "Valor inválido para naturezaDevolucao: 3");
    }
}

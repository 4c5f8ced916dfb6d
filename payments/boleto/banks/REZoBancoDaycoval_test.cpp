// The Daycoval layout: modulo-10 digit, its bar code, the CNAB 400
// remittance by wallet modality with its message and NF-e records, and the
// return with its code tables.
#include "payments/boleto/banks/REZoBancoDaycoval.h"

#include <gtest/gtest.h>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TempFolderTest.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

// The shared setup is one beneficiary with agency 0001-9 and account 1234567-8, on which each test
// builds its own titles. The folder comes from the base class, so its SetUp runs first.
class Daycoval : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // The layouts are registered before SetTipoCobranca picks cobDaycoval, the layout that
        // b.Banco works through from then on.
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobDaycoval);
        PreencherBeneficiario(b.Cedente, "0001", "9", "1234567", "8", "Comercio Avila Ltda");
        // CodigoCedente and Operacao serve different places: 778899 fills columns 27 and 18 of the
        // remittance and is matched against the return header, while the seven digits of Operacao
        // go into the bar code.
        b.Cedente.CodigoCedente = "778899";
        b.Cedente.Operacao = "1234567";
    }
    // Adds a title of 100,00 to the list of b and returns a reference to it. The list holds
    // pointers, so the reference stays good while further titles are added, but it must not be
    // used after ListadeBoletos.clear().
    TREZoTitulo& Titulo(const std::string& carteira, const std::string& nn) {
        return TituloComSacado(b, carteira, nn, "100,00");
    }
    // Returns the written remittance as one string per record: index 0 is the header and index 1
    // the first title's detail. A title with messages or NF-e puts extra records after its own
    // detail, so later indexes shift.
    std::vector<std::string> Remessa(const std::string& nome) {
        return Registros(RemessaComAmostra(b, "boleto/daycoval", nome));
    }
    TREZoBoleto b;
};

// The expected digits can be worked by hand with weights 2, 1, 2 … from the right, adding the
// digits of each product. For 116 and 0000012345 the sum is 1+4+6+2+2+3+1+2 = 21, so the digit is
// 9. For 200, with agency 0001 in front, it is 15+4+1 = 20, so the digit is 0; without the agency
// the sum would be 19 and the digit 1.
TEST_F(Daycoval, DigitoCodigoDeBarrasECamposImpressos) {
    struct Caso {
        const char *carteira, *nn, *impresso, *livre;
    } casos[] = {
        // A short carteira leaves the agency out of the digit; another takes it in.
        {"116", "12345", "116/0000012345-9", "0001" "116" "1234567" "0000012345" "9"},
        {"200", "12345", "200/0000012345-0", "0001" "200" "1234567" "0000012345" "0"},
    };
    for (const auto& c : casos) {
        TREZoTitulo& t = Titulo(c.carteira, c.nn);
        EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), c.impresso) << c.carteira;
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        ASSERT_EQ(cb.size(), 44u);
        EXPECT_EQ(cb.substr(0, 4), "7079");
        // The free field fills the last 25 of the 44 positions: agency 4, carteira 3, Operacao 7,
        // nosso número 10 and its digit 1. A part of another width would move all that follows it.
        EXPECT_EQ(cb.substr(19), c.livre) << c.carteira;
        // The fifth position is the check digit of the whole bar code. It is worked out over the
        // other 43, so it has to be cut out before the sum is repeated here.
        EXPECT_EQ(cb.substr(4, 1), std::string(1, DigitoCodigoBarras(cb.substr(0, 4) + cb.substr(5))));
    }
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "0001-9/1234567-8");
    EXPECT_EQ(b.Banco.GetLocalPagamento(), "Pagavel em toda rede bancaria");
    // An operation of other than 7 digits would shift the bar code: refused.
    b.Cedente.Operacao = "123";
    EXPECT_THROW(b.Banco.MontarCodigoBarras(t), EREZoBoleto);
}

TEST_F(Daycoval, Remessa400PorModalidadeComMensagensENotas) {
    // Version 4 selects modality 4, which shows at column 108 of the detail and also makes the
    // writer fill columns 71 to 83 with the number in 13 digits.
    b.Banco.SetLayoutVersaoLote(4);
    TREZoTitulo& a = Titulo("116", "12345678");
    a.EspecieDoc = "rc";
    a.DataDesconto = EncodeDate(2024, 5, 10);
    a.ValorDesconto = rtl::StrToCurr("5,50");
    // A write-off request, so the detail carries 02 at column 109. The second title keeps its
    // default kind and gets 01.
    a.OcorrenciaOriginal.Tipo = oc::toRemessaBaixar;
    a.Sacado().SacadoAvalista().NomeAvalista = "Garantidora Sul";
    TREZoTitulo& m = Titulo("116", "2");
    m.NumeroDocumento.clear();
    m.EspecieDoc = "DMI";
    m.Sacado().Pessoa = pOutras;
    // Five lines are added on purpose, one more than the message record holds: 2 + 4 × 69 = 278
    // columns, with blanks from 279. The fifth line is dropped and no second message record is
    // written.
    for (int i = 1; i <= 5; ++i) m.Mensagem().Add("linha " + std::to_string(i));
    for (int i = 1; i <= 2; ++i) {
        TREZoDadosNFe& n = m.AdicionarDadosNFe();
        n.NumeroNFe = "nf" + std::to_string(i);
        n.ValorNFe = rtl::StrToCurr("50,00");
        n.DataEmissaoNFe = EncodeDate(2024, 4, 30);
        // 43 digits and the index make the 44 characters of an NF-e key, the exact width of the
        // field at column 38.
        n.ChaveNFe = std::string(43, '4') + std::to_string(i);
    }
    const auto r = Remessa("modalidade-4");
    // One header, two details, one message record, two NF-e records and the trailer. Only the
    // second title has messages and notes, so its extra records come straight after its detail.
    ASSERT_EQ(r.size(), 7u);
    for (const auto& l : r) EXPECT_EQ(l.size(), 400u);
    // Each entry is a column counted from 1, a width and the content. The entries run on without
    // gaps to column 400 (101 + 294 = 395, then 6 for the sequence number), so a stray character
    // anywhere in the record fails.
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 20, E("778899", 20)},
                          {47, 30, E("COMERCIO AVILA LTDA", 30)}, {77, 3, "707"}, {80, 15, E("BANCO DAYCOVAL", 15)},
                          {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {101, 294, B(294)},
                          {395, 6, "000001"}},
                   "header");
    // Amounts are 13 digits in cents, so 100,00 is 10000 and the 5,50 discount is 550. The species
    // "rc" is matched whatever its case and comes out as 05, and the number stands twice, in 8
    // digits at column 63 and in 13 at column 71.
    ConferirLayout(
        r[1],
        {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 20, E("778899", 20)}, {38, 25, E("SEU-1", 25)},
         {63, 8, "12345678"}, {71, 13, "0000012345678"}, {84, 24, B(24)}, {108, 1, "4"}, {109, 2, "02"},
         {111, 10, E("NF123", 10)}, {121, 6, "200524"}, {127, 13, D("10000", 13)}, {140, 3, "707"}, {143, 5, "00000"},
         {148, 2, "05"}, {150, 1, "N"}, {151, 6, "010524"}, {157, 2, "00"}, {159, 2, "00"}, {161, 13, Z(13)},
         {174, 6, "100524"}, {180, 13, D("550", 13)}, {193, 13, Z(13)}, {206, 13, Z(13)}, {219, 2, "01"},
         {221, 14, "00012345678909"}, {235, 30, E(L1("JOSÉ DA SILVA"), 30)}, {265, 10, B(10)},
         {275, 40, E("RUA A 10 AP 1", 40)}, {315, 12, E("CENTRO", 12)}, {327, 8, "88000100"},
         {335, 15, E(L1("FLORIANÓPOLIS"), 15)}, {350, 2, "SC"}, {352, 30, E("GARANTIDORA SUL", 30)},
         {382, 10, B(10)}, {392, 2, "00"}, {394, 1, "0"}, {395, 6, "000002"}},
        "detalhe");
    // No document number: the title's own number; an unknown species as it
    // stands, cut to its field; a payer of another kind "03"; no discount date.
    ConferirCampos(r[2], {{63, "00000002"}, {109, "01"}, {111, "SEU-1     "}, {148, "DM"}, {174, "000000"},
                          {219, "03"}, {352, B(30)}, {395, "000003"}},
                   "segundo detalhe");
    ConferirLayout(r[3], {{1, 2, "20"}, {3, 69, E("LINHA 1", 69)}, {72, 69, E("LINHA 2", 69)},
                          {141, 69, E("LINHA 3", 69)}, {210, 69, E("LINHA 4", 69)}, {279, 116, B(116)},
                          {395, 6, "000004"}},
                   "mensagens");
    // The sequence number counts records of every kind, not titles, so the two notes take 5 and 6.
    // The date here is ddmmyyyy in 8 digits, unlike the 6-digit dates of the detail.
    for (int i = 0; i < 2; ++i)
        ConferirLayout(r[4 + i], {{1, 1, "4"}, {2, 15, E("nf" + std::to_string(i + 1), 15)}, {17, 13, D("5000", 13)},
                                  {30, 8, "30042024"}, {38, 44, std::string(43, '4') + std::to_string(i + 1)},
                                  {82, 313, B(313)}, {395, 6, "00000" + std::to_string(5 + i)}},
                       "nota " + std::to_string(i + 1));
    ConferirLayout(r[6], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000007"}}, "trailer");
    // Writing changes no title: a second file gives the same bytes.
    EXPECT_EQ(a.EspecieDoc, "rc");
    // The writer turns "rc" into 05 for the file only. If it stored the converted value in the
    // title, this second pass would start from different data.
    EXPECT_EQ(Remessa("modalidade-4-de-novo"), r);
}

TEST_F(Daycoval, ModalidadesEInstrucoes) {
    struct Caso {
        int versao;
        const char *modalidade, *complemento;
    } casos[] = {{3, "3", "             "}, {4, "4", "0000000000001"}, {0, "6", "             "}, {7, "6", "             "}};
    // Only versions 3 and 4 stand for themselves; others, such as 0 and 7, fall to modality 6. The
    // list is cleared on each turn so that record 1 belongs to the title just added.
    for (const auto& c : casos) {
        b.ListadeBoletos.clear();
        b.Banco.SetLayoutVersaoLote(c.versao);
        Titulo("116", "1");
        const auto r = Remessa("modalidade-" + std::to_string(c.versao));
        ConferirCampos(r[1], {{71, c.complemento}, {108, c.modalidade}}, "detalhe");
    }
    // Kinds and bank codes are separate numberings: kind 10 is written as code 18, while code 10
    // reads as kind 12 in the table further down. A discount grant is sent as 01, the same code as
    // a plain registration.
    struct Instrucao {
        TREZoTipoOcorrencia tipo;
        const char* codigo;
    } instrucoes[] = {{oc::toRemessaConcederAbatimento, "04"}, {oc::toRemessaCancelarAbatimento, "05"},
                      {oc::toRemessaAlterarVencimento, "06"}, {oc::toRemessaProtestar, "09"}, {10, "18"},
                      {oc::toRemessaDispensarJuros, "11"}, {18, "08"}, {25, "07"}, {26, "10"},
                      {oc::toRemessaConcederDesconto, "01"}};
    b.ListadeBoletos.clear();
    // One title for each instruction, without messages or notes, keeps one record per title.
    // Instruction k is therefore record k + 1, and substr(108, 2) is columns 109 and 110 counted
    // from 1.
    for (const auto& i : instrucoes) Titulo("116", "1").OcorrenciaOriginal.Tipo = i.tipo;
    const auto r = Remessa("instrucoes");
    for (size_t k = 0; k < std::size(instrucoes); ++k) EXPECT_EQ(r[k + 1].substr(108, 2), instrucoes[k].codigo) << k;
    auto& l = b.Banco.Layout();
    struct Lida {
        int codigo;
        TREZoTipoOcorrencia tipo;
    } lidas[] = {{10, 12}, {18, 11}, {31, 33}, {47, 32}, {99, oc::toRemessaRegistrar}};
    // A code outside the table, such as 99, is read as a registration and raises no error.
    for (const auto& x : lidas) EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(x.codigo), x.tipo) << x.codigo;
}

// The name is a prefix, 2HQ by default, then day and month and the first free sequence number.
// With ...1.txt on disk the next is 2, while the prefix DAY has no file yet and starts at 1. A
// name given in NomeArqRemessa replaces both prefix and sequence.
TEST_F(Daycoval, NomeDoArquivoDeRemessa) {
    b.DirArqRemessa = Path("rem");
    rtl::ForceDirectories(b.DirArqRemessa);
    const std::string ddmm = rtl::FormatDateTime("ddmm", rtl::Date());
    rtl::WriteFileBytes(rtl::PathCombine(b.DirArqRemessa, "2HQ" + ddmm + "1.txt"), "x");
    EXPECT_EQ(b.Banco.GetNomeArquivoRemessa(), rtl::PathCombine(b.DirArqRemessa, "2HQ" + ddmm + "2.txt"));
    b.PrefixArqRemessa = "DAY";
    EXPECT_EQ(b.Banco.GetNomeArquivoRemessa(), rtl::PathCombine(b.DirArqRemessa, "DAY" + ddmm + "1.txt"));
    b.NomeArqRemessa = "fixo.rem";
    EXPECT_EQ(b.Banco.GetNomeArquivoRemessa(), rtl::PathCombine(b.DirArqRemessa, "fixo.rem"));
}

// A return built from the reading table.
std::string RetornoDaycoval(const std::string& banco, const std::vector<std::string>& detalhes) {
    // The header gives the reader its checks and file data: the bank at column 77, the company
    // code at 27, the date 200524 at 95 and the file number 00042 at 109. The trailer's 000009 is
    // fixed, whatever the number of details.
    std::string t = Linha(400).Em(1, "02RETORNO01COBRANCA").Em(27, E("778899", 20)).Em(47, "COMERCIO AVILA LTDA")
                        .Em(77, banco).Em(95, "200524").Em(109, "00042").Em(395, "000001").s + "\r\n";
    for (const auto& d : detalhes) t += d + "\r\n";
    return t + Linha(400).Em(1, "9").Em(395, "000009").s + "\r\n";
}

// Columns not set here stay zero. Dates and amounts all differ, so a field read from the wrong
// place shows up. The completo text is written last because it starts at 84, inside the carteira
// at 83 to 85, and must overwrite it.
std::string DetalheDaycoval(const std::string& ocorrencia, const std::string& motivos, const std::string& completo = "") {
    return Linha(400, '0').Em(1, "102").Em(4, "11222333000181").Em(38, E("SEU-1", 25)).Em(63, "12345678")
        .Em(83, "116").Em(95, "CORRESP000001").Em(108, "3").Em(109, ocorrencia)
        .Em(111, "210524").Em(117, E("NF123", 10)).Em(147, "200524").Em(153, D("10000", 13)).Em(166, "237")
        .Em(169, "1234").Em(176, D("250", 13)).Em(254, D("9800", 13)).Em(267, D("120", 13)).Em(378, motivos)
        .Em(84, completo).s;
}

TEST_F(Daycoval, RetornoComMotivosETabelas) {
    b.NomeArqRetorno = "retorno.ret";
    b.Banco.SetLayoutVersaoArquivo(3);
    // Reasons are four pairs of characters from column 378. In "00  03ZZ" the zero pair and the
    // blank pair are skipped, which leaves 03 and ZZ, the two reasons counted below.
    LerRetornoTexto(b, RetornoDaycoval("707", {DetalheDaycoval("03", "00  03ZZ"), DetalheDaycoval("97", "0303    "), DetalheDaycoval("06", "03      ")}));
    ASSERT_EQ(b.QuantidadeTitulos(), 3);
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 20));
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, oc::toRetornoRegistroRecusado);
    EXPECT_EQ(t.OcorrenciaOriginal.Descricao(), "03 Entrada Rejeitada");
    ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 2);
    EXPECT_EQ(t.MotivoRejeicaoComando()[0], "03");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "03-CEP inválido – Não temos cobrador – Cobrador não Localizado");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[1], "ZZ-Motivo desconhecido");
    // SeuNumero keeps the blanks that pad it to 25 characters, so a caller comparing it with its
    // own reference has to trim it first.
    EXPECT_EQ(t.SeuNumero, E("SEU-1", 25));
    EXPECT_EQ(rtl::Trim(t.NumeroDocumento), "NF123");
    EXPECT_EQ(t.GetNossoNumero(), "0012345678");
    EXPECT_EQ(t.GetCarteira(), "116");
    EXPECT_EQ(t.NossoNumeroCorrespondente(), "CORRESP000001");
    EXPECT_EQ(t.CaracTitulo, tcCaucionada);
    EXPECT_EQ(t.DataOcorrencia, EncodeDate(2024, 5, 21));
    EXPECT_EQ(t.GetVencimento(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(t.GetValorDocumento(), rtl::StrToCurr("100,00"));
    EXPECT_EQ(t.ValorDespesaCobranca, rtl::StrToCurr("2,50"));
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("98,00"));
    EXPECT_EQ(t.ValorMoraJuros, rtl::Currency::FromDouble(1.2));
    EXPECT_EQ(t.Liquidacao.Banco, 237);
    EXPECT_EQ(t.Liquidacao.Agencia, "1234");
    // Code 97 shares the tariff kind of code 28; a kind without reasons reads empty texts.
    TREZoTitulo& u = *b.ListadeBoletos[1];
    // The bank code is worked back from the kind, not kept from the file, so two codes that share
    // a kind cannot be told apart after reading.
    EXPECT_EQ(u.OcorrenciaOriginal.CodigoBanco(), "28");
    EXPECT_EQ(u.OcorrenciaOriginal.Descricao(), "28 Débito de tarifas/custas – Correspondentes");
    EXPECT_EQ(u.DescricaoMotivoRejeicaoComando()[0], "");
    auto& l = b.Banco.Layout();
    struct Motivo {
        TREZoTipoOcorrencia tipo;
        const char *codigo, *texto;
    } motivos[] = {{126, "08", "08-Solicitação de baixa para título em float"},
                   {oc::toRetornoComandoRecusado, "99", "99-Ocorrência desconhecida na remessa"},
                   {oc::toRetornoRegistroRecusado, "EB", "EB-HSBC não aceita endereço de sacado com mais de 38 caracteres"},
                   {oc::toRetornoRegistroRecusado, "15", "15-Motivo desconhecido"},
                   {oc::toRetornoLiquidado, "03", ""}};
    for (const auto& m : motivos) EXPECT_EQ(l.CodMotivoToDescricao(m.tipo, m.codigo), m.texto) << m.codigo;
    // The description also starts from the kind, so its leading number may differ from the code
    // read: 22 becomes kind 108, whose text begins with 05. The unknown code 77 gives the
    // catch-all kind with an empty text, and that kind turns back into 02.
    ConferirOcorrencias(b, {{c400, 1, 322, "01 Entrada Confirmada na CIP"},
                            {c400, 22, 108, "05 Campo Livre Alterado"},
                            {c400, 43, 223, "43 Baixado por ter sido protestado"},
                            {c400, 77, oc::toRetornoOutrasOcorrencias, ""}});
    EXPECT_EQ(l.TipoOcorrenciaToCod(oc::toRetornoOutrasOcorrencias), "02");
}

TEST_F(Daycoval, NossoNumeroDoRetornoPorModalidade) {
    b.NomeArqRetorno = "retorno.ret";
    struct Caso {
        int versao;
        bool completo;
        const char* nn;
    } casos[] = {{3, false, "0012345678"}, {4, false, "0012345678"}, {6, false, "1234567800"},
                 {3, true, "2233445566"}, {4, true, "1122334455"},
                 // Modality 6 has only the short number, read the same way.
                 {6, true, "1234567800"}};
    // Without LerNossoNumeroCompleto, modalities 3 and 4 pad the 8 digits at column 63 to
    // 0012345678. Modality 6 gives 1234567800, which is what the ten columns from 63 hold, two
    // filler zeros included. With the flag on, modality 4 reads ten digits from column 84 and
    // modality 3 from 86, hence the extra "11" in its sample.
    for (const auto& c : casos) {
        b.Banco.SetLayoutVersaoArquivo(c.versao);
        b.LerNossoNumeroCompleto = c.completo;
        // The whole number overlaps the carteira field, as the bank's layout has it.
        LerRetornoTexto(b, RetornoDaycoval("707", {DetalheDaycoval("02", "        ", c.versao == 3 ? "11" "2233445566" : "1122334455")}));
        EXPECT_EQ(b.ListadeBoletos[0]->GetNossoNumero(), c.nn) << c.versao << c.completo;
    }
}

TEST_F(Daycoval, RetornoDeOutroBancoOuEmpresa) {
    b.NomeArqRetorno = "retorno.ret";
    // The engine takes a file of another bank to that bank's layout; the
    // layout itself refuses one.
    const std::string outro = RetornoDaycoval("237", {DetalheDaycoval("02", "")});
    // The layout is called directly here, since going through b would select the layout of bank
    // 237 and this refusal would not be reached.
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno400(DividirLinhas(outro)); }),
              "retorno.ret não é um arquivo de retorno do Banco Daycoval");
    // With LeCedenteRetorno off, the code in the file must match the beneficiary's, and 1 against
    // 778899 is refused. With it on, the same file is accepted and its code and name replace those
    // held in Cedente.
    b.Cedente.CodigoCedente = "1";
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, RetornoDaycoval("707", {DetalheDaycoval("02", "")})); }),
              "Código da Empresa do arquivo inválido.");
    b.LeCedenteRetorno = true;
    LerRetornoTexto(b, RetornoDaycoval("707", {DetalheDaycoval("02", "")}));
    EXPECT_EQ(b.Cedente.CodigoCedente, "778899");
    EXPECT_EQ(b.Cedente.Nome, "COMERCIO AVILA LTDA");
    // Only the digits are compared, so the punctuation of the stored CNPJ does not matter.
    EXPECT_EQ(rtl::SomenteNumeros(b.Cedente.GetCNPJCPF()), "11222333000181");
}

}  // namespace

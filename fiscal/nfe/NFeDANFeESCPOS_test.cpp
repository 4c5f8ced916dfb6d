/*
 * Prints receipts through a virtual ESC/POS printer and checks what came out: the text order, the
 * raw bytes, the page-mode regions, the QR code and the cut. The helpers fill an NFC-e, and
 * TImpressao ties a virtual printer, the printer component and the DANFCE together, so a test sets
 * options, prints, and then waits in Cupom before it reads any result. Byte comparisons go against
 * golden files in the source tree, one for each printer model from 0 to 3. The last tests cover
 * the event and disablement receipts and the messages given when something needed is missing.
 */
#include "fiscal/nfe/NFeDANFeESCPOS.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/pcnProcNFe.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "platform/devices/PosPrinter.h"
#include "platform/devices/testing/ImpressoraVirtual.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

using namespace quarv;
using dev::teste::TImpressoraVirtual;

namespace {

// The authorised NFC-e as the authority's answer leaves it, and the same
// note issued off-line (no protocol yet).
void NotaAutorizada(TNFe& nfe) {
    // Must run first: the access key below is built from the date, issuer, series and number this
    // call fills in.
    teste::NotaNFCe(nfe);
    nfe.infNFe.SetID("NFe" + MontarChaveAcesso(35, nfe.Ide.dEmi, nfe.Emit.CNPJCPF, nfe.Ide.serie, nfe.Ide.nNF, 1,
                                                nfe.Ide.cNF, 65));
    teste::PreencherSupl(nfe);
    // The tests expect this CPF in its printed form, 123.456.789-09.
    nfe.Dest.CNPJCPF = "12345678909";
    nfe.Dest.xNome = "CONSUMIDOR DE TESTE";
    nfe.procNFe.nProt = "135260000012345";
    nfe.procNFe.dhRecbto = rtl::EncodeDateTime(2026, 12, 15, 10, 30, 5, 0);
    nfe.procNFe.xMsg = "Mensagem da SEFAZ";
    // The semicolon parts two pieces of text that the receipt has to show one after the other.
    nfe.InfAdic.infCpl = "Obrigado pela preferência;Volte sempre";
}

// Starts from the authorised note and takes away everything the authority's answer brought, so the
// two notes differ just in emission type and protocol data.
void NotaOffline(TNFe& nfe) {
    NotaAutorizada(nfe);
    nfe.Ide.tpEmis = teOffLine;
    nfe.procNFe.nProt.clear();
    nfe.procNFe.dhRecbto = 0;
    nfe.procNFe.xMsg.clear();
}

// The members depend on each other in declaration order: danfce points to impressora, which prints
// to the port of virtual_. Destruction runs the other way round, so nothing is left pointing to a
// member already gone.
struct TImpressao {
    TImpressoraVirtual virtual_;
    dev::TREZoPosPrinter impressora;
    TREZoNFeDANFeESCPOS danfce;
    explicit TImpressao(int modelo, int colunas = 48) : virtual_(modelo, colunas) {
        // The port name is read two lines below, after the virtual printer has started.
        virtual_.Iniciar();
        impressora.SetModelo(static_cast<dev::TREZoPosPrinterModelo>(modelo));
        impressora.Porta = virtual_.NomePorta();
        impressora.ColunasFonteNormal = colunas;
        // Model 0 prints without a code page and so without accents, model 3 uses 1252, and models
        // 1 and 2 use 850.
        impressora.PaginaDeCodigo = modelo == 0 ? dev::pcNenhuma : modelo == 3 ? dev::pc1252 : dev::pc850;
        danfce.PosPrinter = &impressora;
        danfce.Sistema = "QUARV PDV";
        // The side-by-side form is the default here; tests of the stacked form switch these
        // options off before printing.
        danfce.ImprimeQRCodeLateral = danfce.ImprimeLogoLateral = true;
        danfce.ViaConsumidor = true;
    }
    // Waits until one receipt has arrived. If none comes, the test is marked as failed and an
    // empty receipt is returned, so the caller can go on without indexing an empty list.
    dev::teste::TCupomImpresso Cupom() {
        EXPECT_TRUE(virtual_.EsperarCupons(1));
        auto c = virtual_.Cupons();
        return c.empty() ? dev::teste::TCupomImpresso() : c[0];
    }
};

// Each text follows the one before it in the receipt (accents removed when
// the printer prints none).
void EmOrdem(const std::string& texto, const std::vector<std::string>& partes, bool semAcentos = false) {
    // The search position moves past each match, so a text listed twice must be printed twice.
    size_t p = 0;
    for (std::string parte : partes) {
        if (semAcentos) parte = rtl::RemoveAccents(parte);
        const size_t q = texto.find(parte, p);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(q, std::string::npos) << "falta, na ordem: " << parte << "\n" << texto;
        p = q + parte.size();
    }
}

std::string Golden(const std::string& nome) {
    return std::string(QUARV_SOURCE_DIR) + "/fiscal/nfe/testing/danfce/" + nome;
}

// Prints the same note on models 0 to 3 and compares the complete byte stream with the stored one;
// the text checks after that tell which part of the receipt went missing.
TEST(DANFCEEscPos, CadaModeloPelaRedeConfereComOsBytesGuardados) {
    for (int modelo = 0; modelo <= 3; ++modelo) {
        TNFe nfe;
        NotaAutorizada(nfe);
        TImpressao i(modelo);
        i.danfce.ImprimeQRCodeLateral = false;
        i.danfce.ImprimeLogoLateral = false;
        i.danfce.ImprimirDANFE(&nfe);
        // Cupom does the waiting, so it has to come before the bytes are fetched.
        const auto c = i.Cupom();
        const std::string bytes = i.virtual_.BytesRecebidos();
        const std::string arquivo = Golden("modelo" + std::to_string(modelo) + ".bin");
        // With this variable set, the golden file is rewritten from the current output, and the
        // comparison below then passes by construction. Look over the changed files before keeping
        // them.
        if (std::getenv("QUARV_ATUALIZAR_GOLDEN")) rtl::WriteFileBytes(arquivo, bytes);
        EXPECT_EQ(bytes, rtl::ReadFileBytes(arquivo)) << "modelo " << modelo;
        i.virtual_.SalvarCupons(dev::teste::PastaSaidaTeste("danfce"), "autorizada-modelo" + std::to_string(modelo));
        EmOrdem(c.Texto(), {"CNPJ: ", "EMPRESA TESTE LTDA", "IE: ", "Documento Auxiliar da Nota Fiscal de Consumidor",
                            "#", "Código", "Valor total", "001 ", "002 ", "REFRIGERANTE 2L", "Qtde. total de itens",
                            "002", "Valor total R$", "FORMA DE PAGAMENTO", "VALOR PAGO R$", "Dinheiro", "32,00",
                            "Troco R$", "5,00", "Consulte pela Chave de Acesso em",
                            "https://www.homologacao.nfce.fazenda.sp.gov.br/",
                            FormatarChaveAcesso(nfe.infNFe.ID()).substr(0, 20), "CONSUMIDOR - CPF 123.456.789-09",
                            "CONSUMIDOR DE TESTE", "NFC-e n", "000001001", "001", "Protocolo de Autorização:",
                            "135260000012345", "Data de Autorização:", "Mensagem da SEFAZ", "Obrigado pela",
                            "Volte sempre", "QUARV PDV"},
                modelo == 0);
        // The text stops before the first accented letter, so the same search works for model 0,
        // whose accents are removed.
        EXPECT_NE(c.Texto().find("EMITIDA EM AMBIENTE DE HOMOLOGA"), std::string::npos);
        EXPECT_EQ(c.Texto().find("<"), std::string::npos);   // every tag decoded
        // The QR code and the paper cut are checked for models 1 to 3.
        if (modelo == 0) continue;
        // ASSERT, because the next line indexes the list.
        ASSERT_EQ(c.QRCodes.size(), 1u);
        EXPECT_EQ(c.QRCodes[0], nfe.infNFeSupl.qrCode);
        EXPECT_TRUE(c.Cortado);
    }
}

// Has an outside barcode reader decode the saved image, which shows that the printed symbol can be
// scanned and not just that the right data was sent. The fixture's defaults stay on, so it is the
// QR code of the side-by-side form.
TEST(DANFCEEscPos, OQrCodeImpressoEhLegivel) {
    // A missing tool fails the test instead of skipping it, so the check can't drop out unnoticed.
    if (std::system("command -v zbarimg >/dev/null 2>&1") != 0) GTEST_FAIL() << "zbarimg (zbar-tools) não instalado";
    TNFe nfe;
    NotaAutorizada(nfe);
    TImpressao i(1);
    i.danfce.ImprimirDANFE(&nfe);
    (void)i.Cupom();
    const std::string pasta = dev::teste::PastaSaidaTeste("danfce");
    i.virtual_.SalvarCupons(pasta, "lateral");
    const std::string saida = pasta + "/lateral-1.lido";
    ASSERT_EQ(std::system(("zbarimg --raw -q " + pasta + "/lateral-1.png > " + saida).c_str()), 0);
    // Trim removes the line end the reader writes after the decoded text.
    EXPECT_EQ(rtl::Trim(rtl::ReadFileBytes(saida)), nfe.infNFeSupl.qrCode);
}

TEST(DANFCEEscPos, FormaLateralUsaDuasRegioesDoModoPagina) {
    TNFe nfe;
    NotaAutorizada(nfe);
    TImpressao i(1);
    i.danfce.ImprimirDANFE(&nfe);
    // Two pairs of regions are expected; the ASSERT below also guards the indexing.
    const auto c = i.Cupom();
    // The logo beside the header and the QR code beside the identification.
    ASSERT_EQ(c.Regioes.size(), 4u);
    // Just the start of each region is compared. The left one begins at 0 and is 270 wide, so the
    // right one begins at 270.
    EXPECT_EQ(c.Regioes[0].substr(0, 8), "0,0,270,");
    EXPECT_EQ(c.Regioes[1].substr(0, 10), "270,0,325,");
    EXPECT_EQ(c.Regioes[3].substr(0, 10), "270,0,325,");
    EmOrdem(c.Texto(), {"EMPRESA TESTE LTDA", "Documento Auxiliar", "Consulte pela Chave", "CONSUMIDOR - CPF",
                        "NFC-e nº", "Protocolo de Autorização:", "135260000012345"});
    // Without page mode (47 columns, no condensed font) the normal form prints.
    TImpressao estreita(1, 47);
    // Has to be set before printing, because the layout is chosen while the receipt is built.
    estreita.danfce.SuportaCondensado = false;
    estreita.danfce.ImprimirDANFE(&nfe);
    const auto e = estreita.Cupom();
    EXPECT_TRUE(e.Regioes.empty());
    for (const auto& l : e.Linhas) {
        EXPECT_FALSE(l.Condensado) << l.Texto;
        EXPECT_LE(rtl::Length(l.Texto), 47) << l.Texto;
    }
    // The label has 20 characters and the count 3, so 24 blanks fill the line to exactly 47
    // columns.
    EXPECT_NE(e.Texto().find("Qtde. total de itens                        002"), std::string::npos) << e.Texto();
}

TEST(DANFCEEscPos, OfflineTrazOAvisoDeContingenciaDuasVezesESemProtocolo) {
    TNFe nfe;
    NotaOffline(nfe);
    TImpressao i(1);
    i.danfce.ImprimeQRCodeLateral = false;
    i.danfce.ImprimirDANFE(&nfe);
    const std::string t = i.Cupom().Texto();
    // The notice stands once before and once after "Via Consumidor"; EmOrdem needs a separate
    // occurrence for each.
    EmOrdem(t, {"Documento Auxiliar", "EMITIDA EM CONTINGÊNCIA", "Pendente de autorização", "Via Consumidor",
                "EMITIDA EM CONTINGÊNCIA", "Pendente de autorização"});
    EXPECT_EQ(t.find("Protocolo de Autorização:"), std::string::npos);
    // The status line also appears in its filled form, with equal signs on both sides.
    EXPECT_NE(t.find("===== Pendente de autorização ====="), std::string::npos) << t;
}

TEST(DANFCEEscPos, ArquivoComoPortaGuardaOsMesmosBytes) {
    TNFe nfe;
    NotaAutorizada(nfe);
    const std::string arquivo = std::filesystem::temp_directory_path().string() + "/danfce-usb.bin";
    // Removes what an earlier run may have left, so old bytes can't make the comparison pass.
    std::filesystem::remove(arquivo);
    // Neither the model nor the column count is set, so the test also ties the printer's defaults
    // to the output of model 1 at 48 columns.
    dev::TREZoPosPrinter p;
    p.Porta = "USB:" + arquivo;
    p.PaginaDeCodigo = dev::pc850;
    TREZoNFeDANFeESCPOS d;
    d.PosPrinter = &p;
    d.Sistema = "QUARV PDV";
    d.ImprimeQRCodeLateral = d.ImprimeLogoLateral = false;
    d.ViaConsumidor = true;
    d.ImprimirDANFE(&nfe);
    EXPECT_EQ(rtl::ReadFileBytes(arquivo), rtl::ReadFileBytes(Golden("modelo1.bin")));
    std::filesystem::remove(arquivo);
}

TEST(DANFCEEscPos, ReciboDeEventoEDeInutilizacao) {
    // Declared before both printouts, so it outlives the DANFCE objects attached to it.
    TREZoNFe componente;
    TNFe nfe;
    NotaAutorizada(nfe);
    auto& ev = componente.EventoNFe().Evento.New();
    // Printed as its code, 110111.
    ev.InfEvento.tpEvento = teCancelamento;
    ev.InfEvento.nSeqEvento = 1;
    ev.InfEvento.versaoEvento = "1.00";
    ev.InfEvento.detEvento.xJust = "Venda cancelada a pedido do cliente";
    ev.RetInfEvento.tpAmb = taHomologacao;
    ev.RetInfEvento.xMotivo = "Evento registrado e vinculado a NF-e";
    ev.RetInfEvento.nProt = "135260000099999";
    TImpressao i(1);
    i.danfce.SetREZoNFe(&componente);
    // The note comes from the argument and the event data from the attached component.
    i.danfce.ImprimirEVENTO(&nfe);
    EmOrdem(i.Cupom().Texto(), {"Nota Fiscal para Consumidor Final", "Número: 0000", "CHAVE ACESSO", "EVENTO",
                                "Evento:    110111", "Descrição:", "Orgão:     35",
                                "Ambiente:  HOMOLOGAÇÃO - SEM VALOR FISCAL", "Sequencia: 1",
                                "Status:    Evento registrado", "Protocolo: 135260000099999", "CONSUMIDOR - CPF",
                                "JUSTIFICATIVA", "Venda cancelada a pedido do cliente",
                                "Consulta via leitor de QR Code", "Protocolo de Autorização", "135260000012345"});

    // The disablement receipt takes its data from this response, so no note is passed when
    // printing it.
    auto& r = componente.InutNFe().RetInutNFe;
    r.tpAmb = taProducao;
    r.cUF = 35;
    r.ano = 26;
    r.Modelo = 65;
    r.Serie = 1;
    // The range is printed as "10 a 12".
    r.nNFIni = 10;
    r.nNFFin = 12;
    r.cStat = 102;
    r.xMotivo = "Inutilizacao de numero homologado";
    r.nProt = "135260000077777";
    r.dhRecbto = rtl::EncodeDateTime(2026, 12, 15, 11, 0, 0, 0);
    r.xJust = "Falha no sistema de emissao";
    TImpressao j(1);
    j.danfce.SetREZoNFe(&componente);
    j.danfce.ImprimirINUTILIZACAO();
    EmOrdem(j.Cupom().Texto(), {"INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E", "Não possui valor fiscal", "INUTILIZAÇÃO",
                                "ÓRGÃO:            35", "AMBIENTE:         PRODUÇÃO", "NUM. INUTILIZADA: 10 a 12",
                                "STATUS:           102 - Inutilizacao", "NÚM. PROTOCOLO:   135260000077777 15/12/2026",
                                "JUSTIFICATIVA", "Falha no sistema de emissao"});
}

TEST(DANFCEEscPos, MensagensDeFalha) {
    TNFe nfe;
    NotaAutorizada(nfe);
    // Has neither printer nor component yet, which is what the two cases below need.
    TREZoNFeDANFeESCPOS d;
    struct Caso {
        std::function<void()> acao;
        const char* mensagem;
    } casos[] = {
        {[&] { d.ImprimirDANFE(&nfe); }, "Componente PosPrinter não associado"},
        {[&] { d.ImprimirDANFE(); }, "Componente REZoNFe não atribuído"},
    };
    // The second case lacks the printer too and still reports the component, so the note is looked
    // for before the printer is checked.
    for (const auto& c : casos) {
        try {
            c.acao();
            ADD_FAILURE() << c.mensagem;
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), c.mensagem);
        }
    }
    TREZoNFe componente;
    d.SetREZoNFe(&componente);
    dev::TREZoPosPrinter p;
    p.Porta = "tcp:127.0.0.1:9";
    d.PosPrinter = &p;
    try {
        // A component is attached now but holds no note, which gives a different message from
        // having no component.
        d.ImprimirEVENTO();
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "XML da NFe não informado, obrigatório para o modelo ESCPOS");
    }
    EXPECT_THROW(d.ImprimirDANFE(&nfe), dev::EPosPrinterErro);   // the port refuses
    // After a failed print the buffer must be empty, or the next receipt would begin with the
    // remains of this one.
    EXPECT_TRUE(p.Buffer.empty());
}

}  // namespace

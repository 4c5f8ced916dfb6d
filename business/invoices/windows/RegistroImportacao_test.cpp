// NF-e files imported from the note register opened through the program's
// menu: eleven files or more ask both questions and show the progress
// window; a file that is no NF-e asks whether to go on; a file already
// recorded is skipped; the count at the end.
#include <gtest/gtest.h>

#include "business/invoices/windows/NotasFiscais.h"
#include "business/invoices/windows/TelasNotasTeste.h"
#include "business/invoices/issuing/ImportacaoNFeTeste.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ContatosForm.h"
#include "registers/TextosForm.h"
#include "platform/ui/Menus.h"
#include "business/invoices/issuing/LeituraIndependenteNFe.h"
#include "common/Funcoes.h"
#include "common/ImportacaoArquivosTeste.h"
#include "fiscal/dfe/DocumentoRecebido.h"
#include "fiscal/dfe/testing/CorpusRecebido.h"
#include "framework/LinhasDasTabelas.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/CamposObrigatorios.h"
#include "platform/xml/testing/CorpusGerado.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace quarv;
using namespace quarv::teste;

namespace {

using RegistroImportacao = TelasNotasTeste;

TEST_F(RegistroImportacao, ElevenFilesAskBothQuestionsAndABadFileAsksToGoOn) {
    Executar(*bd, {"delete from PESSOAS where CPF_CNPJ = '33.000.167/0001-01'"});
    std::vector<std::string> arquivos;
    for (int i = 0; i < 11; ++i) {
        TNFeImportacao n;
        n.Numero = 8001 + i;
        arquivos.push_back(pastas->raiz + "/" + n.Chave() + "-nfe.xml");
        rtl::WriteFileBytes(arquivos.back(), n.XML());
        if (i == 4) {
            arquivos.push_back(pastas->raiz + "/ruim-nfe.xml");
            rtl::WriteFileBytes(arquivos.back(), "<nada/>");
        }
    }
    arquivos.push_back(arquivos.front());   // the first file again: skipped
    TFormNotasFiscais* form = AbrirTelaNotasPeloMenu<TFormNotasFiscais>("NotasFiscais1");
    ASSERT_NE(form, nullptr);
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, arquivos)
        .ExpectMessage("Cadastrar novos remetentes e destinatários automaticamente?", ui::mrYes)
        .ExpectMessage("Ignorar XML já cadastrado?", ui::mrYes)
        .ExpectMessage("Ocorreu um erro ao carregar o arquivo " + pastas->raiz +
                           "/ruim-nfe.xml\r\rMensagem: Este não é um arquivo de NF-e válido\r\rContinuar para o "
                           "próximo arquivo?",
                       ui::mrYes)
        .ExpectMessage("Importação concluída. 11 registros importados", ui::mrOk);
    form->btnImportarXML->Click();
    form->MenuImportarXML->Items().Items(0)->Click();
    EXPECT_EQ(Notas(), 11);
    EXPECT_EQ(Valor(*bd, "select count(*) from PESSOAS where CPF_CNPJ = '33.000.167/0001-01'"), "1");

    // Fewer files ask nothing; a No to going on stops without the count.
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {pastas->raiz + "/ruim-nfe.xml", arquivos.front()})
        .ExpectMessage("Continuar para o próximo arquivo?", ui::mrNo);
    form->MenuImportarXML->Items().Items(0)->Click();
    EXPECT_EQ(Notas(), 11);
}

// Eleven files registered automatically, one of whose recipients has no
// CEP on its note: that person is saved without one (never a made-up
// 00.000-000), the rest of its address as the note states it, and the
// other recipient keeps its note's CEP.
TEST_F(RegistroImportacao, ARecipientWithoutACEPRegisteredAutomaticallyHasNone) {
    Executar(*bd, {"delete from PESSOAS where CPF_CNPJ in ('33.000.167/0001-01', '48.731.526/0001-78')"});
    std::vector<std::string> arquivos;
    for (int i = 0; i < 11; ++i) {
        TNFeImportacao n;
        n.Numero = 8201 + i;
        std::string xml = n.XML();
        if (i == 3) {
            n.Destinatario = "48731526000178";
            xml = n.XML();
            const std::string cep = "<CEP>01310100</CEP>";
            ASSERT_NE(xml.find(cep), std::string::npos);
            xml.erase(xml.find(cep), cep.size());
        }
        arquivos.push_back(pastas->raiz + "/" + n.Chave() + "-nfe.xml");
        rtl::WriteFileBytes(arquivos.back(), xml);
    }
    TFormNotasFiscais* form = AbrirTelaNotasPeloMenu<TFormNotasFiscais>("NotasFiscais1");
    ASSERT_NE(form, nullptr);
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, arquivos)
        .ExpectMessage("Cadastrar novos remetentes e destinatários automaticamente?", ui::mrYes)
        .ExpectMessage("Ignorar XML já cadastrado?", ui::mrYes)
        .ExpectMessage("Importação concluída. 11 registros importados", ui::mrOk);
    form->btnImportarXML->Click();
    form->MenuImportarXML->Items().Items(0)->Click();
    const auto endereco = [&](const std::string& documento) {
        return Valor(*bd, "select E.LOGRADOURO || '|' || E.NUMERO || '|' || E.COMPLEMENTO || '|' || E.BAIRRO || '|' || "
                          "trim(coalesce(E.CEP, '(nenhum)')) || '|' || C.IBGE from PESSOAS P join PESSOA_ENDERECO PE on "
                          "PE.PESSOA_CODIGO = P.CODIGO join ENDERECOS E on E.ID = PE.ENDERECO_ID join CIDADES C on "
                          "C.CODIGO = E.CIDADE where P.CPF_CNPJ = '" + documento + "'");
    };
    EXPECT_EQ(endereco("48.731.526/0001-78"), "AV PAULISTA|1578A|SALA 4|BELA VISTA|(nenhum)|3550308");
    EXPECT_EQ(endereco("33.000.167/0001-01"), "AV PAULISTA|1578A|SALA 4|BELA VISTA|01.310-100|3550308");
    EXPECT_EQ(Valor(*bd, "select count(*) from NOTASFISCAIS N join PESSOAS P on P.CODIGO = N.CODIGO_DESTINATARIO "
                         "where P.CPF_CNPJ = '48.731.526/0001-78'"),
              "1");
}

// A user whom the rights give no people window: eleven files registered
// automatically are refused at the unknown person, one file is refused
// before the question of registering it is asked; no person is saved.
TEST_F(RegistroImportacao, UnknownPeopleAreRegisteredOnlyWithThePeopleRegistersRight) {
    Executar(*bd, {"delete from PESSOAS where CPF_CNPJ = '33.000.167/0001-01'"});
    std::vector<std::string> arquivos;
    for (int i = 0; i < 11; ++i) {
        TNFeImportacao n;
        n.Numero = 8101 + i;
        arquivos.push_back(pastas->raiz + "/" + n.Chave() + "-nfe.xml");
        rtl::WriteFileBytes(arquivos.back(), n.XML());
    }
    TFormNotasFiscais* form = AbrirTelaNotasPeloMenu<TFormNotasFiscais>("NotasFiscais1");
    ASSERT_NE(form, nullptr);
    auto* menu = TMenuPrincipal::De(*ui::Application().MainForm());
    ASSERT_NE(menu, nullptr);
    menu->Item("Pessoas1")->SetVisible(false);
    const int antes = Notas();
    auto recusa = [](const std::string& a) {
        return "Ocorreu um erro ao carregar o arquivo " + a + "\r\rMensagem: " + MsgSemPermissao +
               "\r\rContinuar para o próximo arquivo?";
    };
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, arquivos)
        .ExpectMessage("Cadastrar novos remetentes e destinatários automaticamente?", ui::mrYes)
        .ExpectMessage("Ignorar XML já cadastrado?", ui::mrYes)
        .ExpectMessage(recusa(arquivos.front()), ui::mrNo);
    form->btnImportarXML->Click();
    form->MenuImportarXML->Items().Items(0)->Click();
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {arquivos.front()})
        .ExpectMessage(recusa(arquivos.front()), ui::mrNo);
    form->MenuImportarXML->Items().Items(0)->Click();
    EXPECT_EQ(Notas(), antes);
    EXPECT_EQ(Valor(*bd, "select count(*) from PESSOAS where CPF_CNPJ = '33.000.167/0001-01'"), "0");
    menu->Item("Pessoas1")->SetVisible(true);
}

// The "Novo" buttons beside the additional information and the remarks
// open the texts register: refused to a user whom the rights give no texts
// window, no window opened.
TEST_F(RegistroImportacao, TheNewTextButtonsNeedTheTextsRegistersRight) {
    TFormNotasFiscais* form = AbrirTelaNotasPeloMenu<TFormNotasFiscais>("NotasFiscais1");
    ASSERT_NE(form, nullptr);
    auto* menu = TMenuPrincipal::De(*ui::Application().MainForm());
    ASSERT_NE(menu, nullptr);
    menu->Item("Textos1")->SetVisible(false);
    for (const char* botao : {"btnNovoInfComplementar", "btnNovoObservacao"}) {
        auto* b = dynamic_cast<ui::TButton*>(form->FindComponent(botao));
        ASSERT_NE(b, nullptr) << botao;
        try {
            b->Click();
            ADD_FAILURE() << botao << " opened the texts register without its right";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), MsgSemPermissao) << botao;
        }
        EXPECT_EQ(ui::Screen().FindForm<TFormTextos>(), nullptr) << botao;
    }
    menu->Item("Textos1")->SetVisible(true);
}

}  // namespace

namespace {

// The company's notes generated for the register's import into `saida`,
// `quantos` sound ones, each to a recipient with a name and address, made
// to agree by that acerto of fiscal/nfe/testing.
std::vector<xml::teste::TDocumentoGerado> CorpusDoRegistro(const std::string& saida, int quantos, const std::string& acerto) {
    return GerarCorpusRecebido({.Fonte = QUARV_SOURCE_DIR,
                                .Pasta = SchemasEmissao,
                                .Esquema = "nfe_v4.00.xsd",
                                .Raiz = "NFe",
                                .Tipo = &DocumentoNFe,
                                .Quantos = quantos,
                                .Saida = saida,
                                .Mais = {"--exigir", "dest", "--exigir", "xNome", "--exigir", "enderDest", "--mutacoes", "4"},
                                .Acerto = std::string(QUARV_SOURCE_DIR) + "/fiscal/nfe/testing/" + acerto});
}

// A generated note in its authorisation (or bare), in the encoding it came
// in, written beside it.
std::string NotaNoArquivo(const xml::teste::TDocumentoGerado& d, bool autorizada) {
    const std::string bytes = rtl::ReadFileBytes(d.Arquivo);
    std::string nota = xml::TextoXmlEmUtf8(bytes);
    if (nota.rfind("<?xml", 0) == 0) nota = nota.substr(nota.find("?>") + 2);
    const size_t id = nota.find("Id=\"NFe");
    const std::string chave = id == std::string::npos ? std::string(44, '0') : nota.substr(id + 7, 44);
    // The protocol's digest is the signature's (the import holds them together).
    const size_t dv = nota.find("<DigestValue>");
    const std::string digest = dv == std::string::npos ? "" : nota.substr(dv + 13, nota.find("</DigestValue>", dv) - dv - 13);
    if (autorizada)
        nota = "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + nota +
               "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" + chave +
               "</chNFe><dhRecbto>2026-12-15T10:35:00-03:00</dhRecbto><nProt>135260000000001</nProt><digVal>" + digest +
               "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";
    const std::string a = d.Arquivo.substr(0, d.Arquivo.size() - 4) + (autorizada ? "-procNFe.xml" : "-nfe.xml");
    rtl::WriteFileBytes(a, xml::teste::Codificado(nota, xml::teste::CodificacaoDe(bytes)));
    return a;
}

// The company's notes of every shape the NF-e layout allows, NF-e and NFC-e,
// made by a walk of the official schema (every optional group taken and
// left, every choice's branch, the CSTs and CSOSNs among them, repeated
// elements at their least, a few and their most) in UTF-8, ISO-8859-1 and
// UTF-16, judged by xmllint against it and not by the build's tables, each
// in its authorisation, chosen at once in the register's "Importar XML de
// Nota Fiscal" and the new recipients registered as the question offers:
// every note is recorded (two without their protocol and one of another
// company after their questions, a Yes each; a No to the other two stores
// nothing), its columns what an independent reading of its file says, its
// recipient registered once and found at its next notes. A note whose
// recipient is new, chosen alone and the registering declined, stores
// nothing. Each single mutation xmllint refuses (a required element or
// attribute taken out, one beyond its maximum, a value not of its form),
// chosen alone, is refused naming what it changed, and no table changes.
// Seeded: the same notes every run.
TEST_F(RegistroImportacao, EverySoundNoteOfTheLayoutIsRecordedAndEachForbiddenMutationRefusedByName) {
    const std::vector<std::string> destinatarios = {"45.123.987/0001-70", "318.465.029-42", "58.173.426/0001-27"};
    for (const std::string& d : destinatarios) Executar(*bd, {"delete from PESSOAS where CPF_CNPJ = '" + d + "'"});
    const auto corpus = CorpusDoRegistro(pastas->raiz + "/corpus", 30, "acerto_nfe_registro.py");
    const auto arquivo = [](const xml::teste::TDocumentoGerado& d, bool autorizada) { return NotaNoArquivo(d, autorizada); };
    const auto [sons, mutacoes, foraDoEsquema] = xml::teste::Separar(corpus);
    ASSERT_EQ(foraDoEsquema, "");
    ASSERT_GE(sons.size(), 30u);
    TFormNotasFiscais* form = AbrirTelaNotasPeloMenu<TFormNotasFiscais>("NotasFiscais1");
    ASSERT_NE(form, nullptr);
    form->btnImportarXML->Click();

    const auto importar = [&](const std::vector<std::string>& arquivos, const std::function<void()>& perguntas) {
        ImportarPelaJanela(*dialogs, arquivos, perguntas, [&] { form->MenuImportarXML->Items().Items(0)->Click(); });
    };
    const auto recusa = [&](const std::string& a) {
        return "Ocorreu um erro ao carregar o arquivo " + a + "\r\rMensagem: ";
    };

    // A new recipient, its note chosen alone: the registering declined.
    const auto vazia = LinhasDasTabelas(*bd);
    const std::string primeira = arquivo(sons[0], true);
    importar({primeira}, [&] {
        dialogs->ExpectMessage("não está cadastrado. Deseja cadastrar agora?", ui::mrNo)
            .ExpectMessage(recusa(primeira) + "CPF/CNPJ '45.123.987/0001-70 - ", ui::mrYes)
            .ExpectMessage("Importação concluída. 0 registros importados", ui::mrOk);
    });
    EXPECT_EQ(TabelasMudadas(vazia, LinhasDasTabelas(*bd)), "");

    // The sound notes chosen at once: two bare ones (the 5th recorded on
    // its Yes, the 10th declined), and the other company's (every fifth
    // from the 4th) recorded on a Yes but the 9th's.
    std::vector<std::string> arquivos;
    for (size_t i = 0; i < sons.size(); ++i) arquivos.push_back(arquivo(sons[i], i != 4 && i != 9));
    importar(arquivos, [&] {
        dialogs->ExpectMessage("Cadastrar novos remetentes e destinatários automaticamente?", ui::mrYes)
            .ExpectMessage("Ignorar XML já cadastrado?", ui::mrNo);
        int esperados = 0;
        for (size_t i = 0; i < sons.size(); ++i) {
            if (i == 4 || i == 9)
                dialogs->ExpectMessage("Arquivo é uma NF-e não processada. Não consta chave da NF-e",
                                       i == 9 ? ui::mrNo : ui::mrYes);
            if (i % 5 == 3)
                dialogs->ExpectMessage("CNPJ do Emitente da NF-e (12.345.678/0001-95 - ", i == 8 ? ui::mrNo : ui::mrYes);
            if (i != 8 && i != 9) ++esperados;
        }
        dialogs->ExpectMessage("Importação concluída. " + std::to_string(esperados) + " registros importados", ui::mrOk);
    });
    const auto depois = LinhasDasTabelas(*bd);
    // The recipients of NF-e registered once; the NFC-e's consumer of a
    // document alone kept on its notes, not registered.
    for (const std::string& d : destinatarios)
        EXPECT_EQ(Valor(*bd, "select count(*) from PESSOAS where CPF_CNPJ = '" + d + "'"), d == destinatarios[2] ? "0" : "1")
            << d;
    std::set<std::string> modelos;
    for (size_t i = 0; i < sons.size(); ++i) {
        SCOPED_TRACE(arquivos[i]);
        const xml::TXmlDocument doc = xml::TXmlDocument::Parse(rtl::ReadFileBytes(arquivos[i]));
        const xml::TXmlNode inf = doc.Root().Find("infNFe");
        const std::string numero = inf.Child("ide").Child("nNF").Text(), modelo = inf.Child("ide").Child("mod").Text();
        const std::string id = Valor(*bd, "select ID_NOTAFISCAL from NOTASFISCAIS where MODELO = '" + modelo +
                                              "' and NUMERO = " + numero);
        if (i == 8 || i == 9) {
            EXPECT_EQ(id, "") << "declined, yet recorded";
            continue;
        }
        if (id.empty()) {
            ADD_FAILURE() << "a sound note not recorded";
            continue;
        }
        modelos.insert(modelo);
        ConferirComLeituraIndependente(*bd, arquivos[i], std::stoi(id), 40);
        const int itens = static_cast<int>(inf.Children("det").size());
        EXPECT_EQ(std::stoi(Valor(*bd, "select (select count(*) from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + id +
                                           ") + (select count(*) from SERVICOS_NOTAFISCAL where ID_NOTAFISCAL = " + id +
                                           ") from RDB$DATABASE")),
                  itens);
        const xml::TXmlNode dest = inf.Child("dest");
        const std::string documento =
            !dest ? "" : dest.Child("CNPJ") ? dest.Child("CNPJ").Text() : dest.Child("CPF").Text();
        EXPECT_EQ(Valor(*bd, "select coalesce(CODIGO_DESTINATARIO, 0) from NOTASFISCAIS where ID_NOTAFISCAL = " + id),
                  documento.empty() ? "0"
                                    : Valor(*bd, "select coalesce(max(CODIGO), 0) from PESSOAS where CPF_CNPJ = '" +
                                                     FormatarCPFCNPJ(documento) + "'"));
    }
    EXPECT_EQ(modelos, (std::set<std::string>{"55", "65"}));

    // Each forbidden mutation alone: refused naming its field, no table changed.
    const std::string escritas = TabelasMudadas(vazia, depois);
    EXPECT_NE(escritas.find("NOTASFISCAIS:"), std::string::npos) << escritas;
    int recusadas = 0;
    for (const auto& m : mutacoes) {
        SCOPED_TRACE(m.Arquivo + " " + m.Tipo + " " + m.Campo);
        const std::string a = arquivo(m, true);
        importar({a}, [&] {
            dialogs->ExpectMessage(recusa(a), ui::mrYes)
                .ExpectMessage("Importação concluída. 0 registros importados", ui::mrOk);
        });
        EXPECT_TRUE(xml::teste::Nomeia(UltimaRecusa(*dialogs), m.Campo)) << UltimaRecusa(*dialogs);
        EXPECT_EQ(TabelasMudadas(depois, LinhasDasTabelas(*bd)), "");
        ++recusadas;
    }
    EXPECT_GE(recusadas, 60);
}

// The company's notes of every shape the layout allows (as above), each to
// a recipient new to the register, each chosen alone in the register's
// "Importar XML de Nota Fiscal", as a user imports a file: the question of
// registering the recipient answered Yes, the people window opened on it
// and saved as it comes; every NF-e's recipient is registered as its note
// states it (document, name, state registration, e-mail, phone, address and
// city) and the note recorded to that person. Each single mutation xmllint
// refuses of those notes, chosen alone before them, is refused naming what
// it changed before anything is asked, and no table changes (no person
// registered). Seeded.
TEST_F(RegistroImportacao, EachNewRecipientRegisteredInThePeopleWindowIsAsItsNoteStatesIt) {
    const auto corpus = CorpusDoRegistro(pastas->raiz + "/corpus-pessoas", 15, "acerto_nfe_pessoas.py");
    const auto [sons, mutacoes, foraDoEsquema] = xml::teste::Separar(corpus);
    ASSERT_EQ(foraDoEsquema, "");
    TFormNotasFiscais* form = AbrirTelaNotasPeloMenu<TFormNotasFiscais>("NotasFiscais1");
    ASSERT_NE(form, nullptr);
    form->btnImportarXML->Click();
    const auto importar = [&](const std::vector<std::string>& arquivos, const std::function<void()>& perguntas) {
        ImportarPelaJanela(*dialogs, arquivos, perguntas, [&] { form->MenuImportarXML->Items().Items(0)->Click(); });
    };

    const auto vazia = LinhasDasTabelas(*bd);
    int recusadas = 0;
    for (const auto& m : mutacoes) {
        SCOPED_TRACE(m.Arquivo + " " + m.Tipo + " " + m.Campo);
        const std::string a = NotaNoArquivo(m, true);
        importar({a}, [&] {
            dialogs->ExpectMessage("Ocorreu um erro ao carregar o arquivo " + a + "\r\rMensagem: ", ui::mrYes)
                .ExpectMessage("Importação concluída. 0 registros importados", ui::mrOk);
        });
        EXPECT_TRUE(xml::teste::Nomeia(UltimaRecusa(*dialogs), m.Campo)) << UltimaRecusa(*dialogs);
        EXPECT_EQ(TabelasMudadas(vazia, LinhasDasTabelas(*bd)), "");
        ++recusadas;
    }
    EXPECT_GE(recusadas, 40);

    int registradas = 0;
    for (size_t i = 0; i < sons.size(); ++i) {
        SCOPED_TRACE(sons[i].Arquivo);
        const std::string a = NotaNoArquivo(sons[i], true);
        const xml::TXmlDocument doc = xml::TXmlDocument::Parse(rtl::ReadFileBytes(a));
        const xml::TXmlNode inf = doc.Root().Find("infNFe"), dest = inf.Child("dest");
        const xml::TXmlNode ender = dest ? dest.Child("enderDest") : xml::TXmlNode();
        const std::string documento = !dest ? "" : dest.Child("CNPJ") ? dest.Child("CNPJ").Text() : dest.Child("CPF").Text();
        // The people register takes a recipient with an address (an NFC-e's
        // consumer of a document alone stays on its note).
        const bool pergunta = !documento.empty() && ender;
        // A note without the recipient's CEP: the window shows none, and the
        // user types it.
        const std::string cep = ender && ender.Child("CEP") ? ender.Child("CEP").Text() : std::string();
        importar({a}, [&] {
            if (i % 5 == 3) dialogs->ExpectMessage("CNPJ do Emitente da NF-e (12.345.678/0001-95 - ", ui::mrYes);
            if (pergunta)
                dialogs->ExpectMessage(documento + " - " + dest.Child("xNome").Text() +
                                           " não está cadastrado. Deseja cadastrar agora?",
                                       ui::mrYes)
                    .ExpectModal("FormContatos", [&](ui::TCustomForm& f) {
                        auto& janela = static_cast<TFormContatos&>(f);
                        EXPECT_EQ(rtl::SomenteNumeros(janela.edCEP->Text()), cep);
                        if (cep.empty()) ui::TypeText(janela.edCEP, "01.310-100");
                        janela.BtGravar->Click();
                    });
            dialogs->ExpectMessage("Importação concluída. 1 registros importados", ui::mrOk);
        });
        if (!pergunta) continue;
        ++registradas;
        const std::string onde = " from PESSOAS P where P.CPF_CNPJ = '" + FormatarCPFCNPJ(documento) + "'";
        ASSERT_EQ(Valor(*bd, "select count(*)" + onde), "1");
        const auto texto = [](const xml::TXmlNode& g, const char* campo) {
            return g && g.Child(campo) ? g.Child(campo).Text() : std::string();
        };
        EXPECT_EQ(Valor(*bd, "select P.NOME_RAZAOSOCIAL || '|' || coalesce(P.RG_IE, '') || '|' || coalesce(P.EMAIL, '')" +
                                 onde),
                  texto(dest, "xNome") + "|" + texto(dest, "IE") + "|" + texto(dest, "email"));
        EXPECT_EQ(rtl::SomenteNumeros(Valor(*bd, "select coalesce(P.TELEFONE, '')" + onde)), texto(ender, "fone"));
        EXPECT_EQ(Valor(*bd, "select E.LOGRADOURO || '|' || E.NUMERO || '|' || coalesce(E.COMPLEMENTO, '') || '|' || "
                             "E.BAIRRO || '|' || coalesce(E.CEP, '') || '|' || C.IBGE || '|' || C.UF from PESSOAS P "
                             "join PESSOA_ENDERECO PE on PE.PESSOA_CODIGO = P.CODIGO join ENDERECOS E on E.ID = "
                             "PE.ENDERECO_ID join CIDADES C on C.CODIGO = E.CIDADE where P.CPF_CNPJ = '" +
                                 FormatarCPFCNPJ(documento) + "'"),
                  texto(ender, "xLgr") + "|" + texto(ender, "nro") + "|" + texto(ender, "xCpl") + "|" +
                      texto(ender, "xBairro") + "|" +
                      (cep.empty() ? std::string("01.310-100") : cep.substr(0, 2) + "." + cep.substr(2, 3) + "-" + cep.substr(5)) +
                      "|" + texto(ender, "cMun") + "|" + texto(ender, "UF"));
        EXPECT_EQ(Valor(*bd, "select CODIGO_DESTINATARIO from NOTASFISCAIS where MODELO = '" +
                                 inf.Child("ide").Child("mod").Text() + "' and NUMERO = " + inf.Child("ide").Child("nNF").Text()),
                  Valor(*bd, "select P.CODIGO" + onde));
    }
    EXPECT_GE(registradas, 8);
}

}  // namespace

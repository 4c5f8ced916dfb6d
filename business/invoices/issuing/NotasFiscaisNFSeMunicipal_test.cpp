// Service notes of the notes database issued to the municipal members of
// two capitals whose cities take no RPS without the municipal taxation code,
// from the note register, as a shop there does it: the company's city, the
// member's addresses and keys typed in the parameters window's NFS-e page,
// and the company's municipal taxation code typed in the same page; each
// message reaches the fake city holding the code (Belo Horizonte's valid
// against the city's schema); with the code emptied in the window, the
// emission is refused naming it and nothing is sent.
#include <gtest/gtest.h>

#ifdef QUARV_TESTE_QT
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "business/invoices/issuing/EmissaoNFSeTeste.h"
#include "business/invoices/issuing/RepositorioXMLDados.h"
#include "business/invoices/issuing/ServicosFiscaisParametros.h"
#include "common/Credenciais.h"
#include "fiscal/nfse/REZoNFSeXServicos.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/ComCtrls.h"
#include "platform/xml/Xml.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#include "registers/parameters/EnderecosNFSeDialog.h"
#include "registers/parameters/ParametrosDados.h"
#include "registers/parameters/UnitParametros.h"

using namespace quarv;
using namespace quarv::teste;

namespace {

// The message `raiz` the request carries, kept as a sample `nome` and read
// by xmllint against `schema` (below the data folder's schemas; "" none):
// what is wrong with it, or nothing.
std::string MensagemValida(const std::string& corpo, const std::string& raiz, const std::string& nome,
                           const std::string& schema) {
    const std::string fecho = "</" + raiz + ">";
    const size_t inicio = corpo.find("<" + raiz), fim = corpo.find(fecho);
    if (inicio == std::string::npos || fim == std::string::npos) return "no " + raiz + " in " + corpo.substr(0, 600);
    const std::string mensagem =
        rtl::teste::GuardarAmostra("nfse/municipal", nome, corpo.substr(inicio, fim + fecho.size() - inicio));
    if (schema.empty()) return {};
    const std::string log = mensagem + ".xmllint.txt";
    const std::string xsd = std::string(QUARV_DATA_DIR) + "/schemas/nfse/" + schema;
    if (std::system(("xmllint --noout --schema '" + xsd + "' '" + mensagem + "' >'" + log + "' 2>&1").c_str()) == 0)
        return {};
    return rtl::ReadFileBytes(log);
}

class NFSeMunicipal : public TEmissaoNFSeTeste {
protected:
    void SetUp() override {
        TEmissaoNFSeTeste::SetUp();
        static int argc = 1;
        static char nome[] = "quarv_invoices_issuing_test";
        static char* argv[] = {nome, nullptr};
        ui::qt::InstallQtBackend(argc, argv);
        ui::Application().SetInteraction(dialogs);
        // The members' schemas where the settings look, as the installation
        // carries them.
        std::filesystem::create_directories(pastas.raiz + "/Schemas/BHISS/1.00");
        std::filesystem::copy(std::string(QUARV_DATA_DIR) + "/schemas/nfse/BHISS/1.00",
                              pastas.raiz + "/Schemas/BHISS/1.00",
                              std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
        cidade.Rota("POST", "/municipio", [this](const TRequisicaoTeste& q) {
            recebidas.push_back(q);
            return TServidorCidade::FalhaSoap11("soap:Server", "Recebido pelo servidor de teste");
        });
    }

    // What the window saved, taken away for the tests that share the database.
    void TearDown() override {
        Executar(bd, {"delete from CONFIGURACAO where NOME in ('nfse.codigo_tributacao_municipio', "
                      "'nfse.regime_especial_tributacao', 'nfse.natureza_operacao', "
                      "'nfse.webservice.chave_autorizacao', 'nfse.webservice.frase_secreta', 'nfse.senha_ws', "
                      "'nfse.webservice.chave_digital')"});
        TEmissaoNFSeTeste::TearDown();
    }

    // The company moved to the city (its address's city, as the company page
    // keeps it).
    void Cidade(int ibge) {
        Executar(bd, {"update ENDERECOS set CIDADE = (select first 1 CODIGO from CIDADES where IBGE = " +
                      std::to_string(ibge) + ") where ID = (select ENDERECO from PARAMETROS where EMPRESA = 1)"});
    }

    // The parameters window: the NFS-e page's municipal taxation code typed,
    // "Endereços..." filled by `enderecos`, saved.
    void Parametros(const std::string& codigo, const std::function<void(TdlgEnderecosNFSe&)>& enderecos) {
        Parametros([&](TFormParametros& form) {
            auto* edit = dynamic_cast<ui::TEdit*>(form.FindComponent("edCodigoTributacaoMunicipio"));
            ASSERT_NE(edit, nullptr) << "the NFS-e page has no municipal taxation code";
            edit->SetText("");   // (what was there selected and typed over)
            ui::TypeText(edit, codigo);
        }, enderecos);
    }
    void Parametros(const std::function<void(TFormParametros&)>& pagina,
                    const std::function<void(TdlgEnderecosNFSe&)>& enderecos) {
        TServicosFiscaisParametros servicos(&bd);
        RegistrarServicosFiscaisParametros(&servicos);
        auto* dmp = ui::New<TDMParametros>(nullptr, &bd);
        auto* form = ui::New<TFormParametros>(nullptr, dmp, false);
        form->SetFecharAoGravar(false);
        form->Show();
        form->PCEdicao->SetActivePageIndex(7);
        form->pcFiscal->SetActivePageIndex(2);
        pagina(*form);
        if (enderecos) {
            dialogs->ExpectModal("dlgEnderecosNFSe", [&](ui::TCustomForm& f) {
                auto& d = static_cast<TdlgEnderecosNFSe&>(f);
                enderecos(d);
                EXPECT_EQ(ui::qt::UnknownLayoutFaults(d), std::vector<std::string>{});
                d.btnOk->Click();
            });
            form->btnEnderecosNFSe->Click();
        }
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(*form), std::vector<std::string>{});
        form->BtGravar->Click();
        ui::Free(form);
        ui::Free(dmp);
        RegistrarServicosFiscaisParametros(nullptr);
    }

    // "Imprimir" of the note: sent on the question's yes, the city's answer
    // shown (`mostrado` a part of it).
    void Emitir(const std::string& mostrado) {
        novoModuloNFSe();
        AbrirNota(*dm, id);
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes).ExpectMessage(mostrado, ui::mrOk, ui::mtError);
        dm->EmitirImprimirNFSe(false);
        EXPECT_EQ(nota(id, "MODELO"), "3E");
        EXPECT_EQ(nota(id, "coalesce(REPOSITORIO_ID, 0)"), "0");
    }

    std::vector<TRequisicaoTeste> recebidas;
};

TEST_F(NFSeMunicipal, OCodigoDeTributacaoDigitadoNaJanela) {
    struct TCaso {
        int Ibge;
        const char* Nome;
        const char* Codigo;
        const char* Raiz;     // the message's element
        const char* Schema;   // the city's, below the data folder ("" none)
    };
    for (const TCaso& c : {TCaso{3106200, "BeloHorizonte", "010700188", "EnviarLoteRpsEnvio", "BHISS/1.00/nfse_v100.xsd"},
                           TCaso{5208707, "Goiania", "0107", "GerarNfseEnvio", ""}}) {
        SCOPED_TRACE(c.Nome);
        Cidade(c.Ibge);
        recebidas.clear();
        const bool goiania = c.Ibge == 5208707;
        // The addresses, and the keys the member asks for; Goiânia's bases
        // typed as a user may, with blanks and a closing "/".
        Parametros(c.Codigo, [&](TdlgEnderecosNFSe& d) {
            ui::TypeText(d.edtProducao, cidade.Url("/municipio"));
            ui::TypeText(d.edtHomologacao, cidade.Url("/municipio"));
            EXPECT_TRUE(d.edtNameSpace->Visible());
            EXPECT_EQ(d.edtXMLNameSpace->Visible(), goiania);
            ui::TypeText(d.edtNameSpace, goiania ? " http://nfse.goiania.teste/ " : "http://ws.bh.teste");
            if (goiania) ui::TypeText(d.edtXMLNameSpace, "http://nfse.goiania.teste/");
        });
        Emitir("Recebido pelo servidor de teste");
        ASSERT_EQ(recebidas.size(), 1u);
        const std::string corpo = nfse::teste::DesescaparXml(recebidas[0].Corpo);
        const std::string codigo = std::string("<CodigoTributacaoMunicipio>") + c.Codigo + "</CodigoTributacaoMunicipio>";
        EXPECT_NE(corpo.find(codigo), std::string::npos) << corpo.substr(0, 1500);
        // The message as it travels, read with none of the program's code.
        EXPECT_EQ(MensagemValida(corpo, c.Raiz, std::string(c.Nome) + "-mensagem.xml", c.Schema), "");
        if (goiania) {
            EXPECT_NE(corpo.find("xmlns=\"http://nfse.goiania.teste/xsd/nfse_gyn_v02.xsd\""), std::string::npos) << corpo;
            EXPECT_EQ(TServidorCidade::AcaoDe(recebidas[0]), "http://nfse.goiania.teste/ws/GerarNfse");
            EXPECT_EQ(corpo.find("teste//"), std::string::npos);
        }

        // The code emptied in the window: refused, named, nothing sent.
        Parametros("", {});
        Emitir("Código...: X012\r\nMensagem.: O RPS 51 não informa o código de tributação do município, que o "
               "provedor " + std::string(goiania ? "ISSGoiania" : "BHISS") + " exige em toda NFS-e: informe o \"Cód. Tributação Município\" em "
               "Parâmetros › Fiscal › NFS-e; nada foi enviado.");
        EXPECT_EQ(recebidas.size(), 1u);
    }
}

// A company in Porto Velho, whose member gives the special tax regime codes
// of its own: each regime the NFS-e page offers, chosen there, reaches the
// city in the note's message with the city's code, the message valid against
// the layout as the city takes it (its codes 7, 8 and 9 included).
TEST_F(NFSeMunicipal, CadaRegimeDePortoVelho) {
    Cidade(1100205);
    std::filesystem::create_directories(pastas.raiz + "/Schemas/ISSPortoVelho/2.00");
    std::filesystem::copy(std::string(QUARV_DATA_DIR) + "/schemas/nfse/ISSPortoVelho/2.00",
                          pastas.raiz + "/Schemas/ISSPortoVelho/2.00",
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    std::vector<std::string> textos;
    Parametros([&](TFormParametros& form) {
        const auto* cb = static_cast<ui::TComboBox*>(form.ControleOpcao("nfse.regime_especial_tributacao"));
        for (int i = 0; i < cb->Items().Count(); ++i)
            if (!cb->Items()[i].empty()) textos.push_back(cb->Items()[i]);
    }, [&](TdlgEnderecosNFSe& d) {
        ui::TypeText(d.edtProducao, cidade.Url("/municipio"));
        ui::TypeText(d.edtHomologacao, cidade.Url("/municipio"));
        ui::TypeText(d.edtNameSpace, "http://ws.portovelho.teste");
    });
    // The list holds the city's eight codes, and nothing it does not take.
    std::vector<std::string> codigos;
    for (const std::string& t : textos) codigos.push_back(t.substr(0, t.find(' ')));
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos, (std::vector<std::string>{"1", "2", "3", "4", "6", "7", "8", "9"}));
    for (const std::string& texto : textos) {
        SCOPED_TRACE(texto);
        const std::string codigo = texto.substr(0, texto.find(' '));
        Parametros([&](TFormParametros& form) {
            auto* cb = static_cast<ui::TComboBox*>(form.ControleOpcao("nfse.regime_especial_tributacao"));
            cb->UserSelect(cb->Items().IndexOf(texto));
        }, {});
        recebidas.clear();
        Emitir("Recebido pelo servidor de teste");
        ASSERT_EQ(recebidas.size(), 1u);
        const std::string corpo = nfse::teste::DesescaparXml(recebidas[0].Corpo);
        EXPECT_NE(corpo.find("<RegimeEspecialTributacao>" + codigo + "</RegimeEspecialTributacao>"), std::string::npos)
            << corpo.substr(0, 1500);
        EXPECT_EQ(MensagemValida(corpo, "EnviarLoteRpsSincronoEnvio", "PortoVelho-regime-" + codigo + ".xml",
                                 "ISSPortoVelho/2.00/nfse_v201.xsd"),
                  "");
    }
}

// The nature of operation as the NFS-e page offers it: Belo Horizonte's
// member, whose messages are validated against the city's schema, offers
// the six natures the schema takes, each reaching the city with its code in
// a message valid against it; a nature stored before that the city does not
// take is refused naming the field, nothing sent. Natal's, validated by the
// city alone, offers the whole catalogue, and a nature past the first
// sixteen reaches the city with its own code (the page keeps its position).
TEST_F(NFSeMunicipal, CadaNaturezaQueAPaginaOferece) {
    struct TCaso {
        int Ibge;
        const char* Nome;
        std::vector<std::string> Escolhidos;   // the codes chosen ({} every one offered)
    };
    for (const TCaso& c : {TCaso{3106200, "BeloHorizonte", {}}, TCaso{2408102, "Natal", {"17", "511", "991"}}}) {
        SCOPED_TRACE(c.Nome);
        Cidade(c.Ibge);
        const bool bh = c.Ibge == 3106200;
        std::vector<std::string> textos;
        Parametros([&](TFormParametros& form) {
            const auto* cb = static_cast<ui::TComboBox*>(form.ControleOpcao("nfse.natureza_operacao"));
            for (int i = 0; i < cb->Items().Count(); ++i)
                if (!cb->Items()[i].empty()) textos.push_back(cb->Items()[i]);
            auto* edit = dynamic_cast<ui::TEdit*>(form.FindComponent("edCodigoTributacaoMunicipio"));
            edit->SetText("");
            ui::TypeText(edit, "010700188");
        }, [&](TdlgEnderecosNFSe& d) {
            ui::TypeText(d.edtProducao, cidade.Url("/municipio"));
            ui::TypeText(d.edtHomologacao, cidade.Url("/municipio"));
            ui::TypeText(d.edtNameSpace, "http://ws.cidade.teste");
        });
        std::vector<std::string> codigos;
        for (const std::string& t : textos) codigos.push_back(t.substr(0, t.find(' ')));
        if (bh) {
            EXPECT_EQ(codigos, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
        } else {
            EXPECT_EQ(codigos.size(), static_cast<size_t>(nfse::noNenhum));
        }
        for (const std::string& codigo : c.Escolhidos.empty() ? codigos : c.Escolhidos) {
            SCOPED_TRACE(codigo);
            const auto texto = std::find_if(textos.begin(), textos.end(),
                                            [&](const std::string& t) { return t == codigo || t.rfind(codigo + " - ", 0) == 0; });
            ASSERT_NE(texto, textos.end());
            Parametros([&](TFormParametros& form) {
                auto* cb = static_cast<ui::TComboBox*>(form.ControleOpcao("nfse.natureza_operacao"));
                cb->UserSelect(cb->Items().IndexOf(*texto));
            }, {});
            recebidas.clear();
            Emitir("Recebido pelo servidor de teste");
            ASSERT_EQ(recebidas.size(), 1u);
            const std::string corpo = nfse::teste::DesescaparXml(recebidas[0].Corpo);
            EXPECT_NE(corpo.find("<NaturezaOperacao>" + codigo + "</NaturezaOperacao>"), std::string::npos)
                << corpo.substr(0, 1500);
            if (bh) {
                EXPECT_EQ(MensagemValida(corpo, "EnviarLoteRpsEnvio", "BeloHorizonte-natureza-" + codigo + ".xml",
                                         "BHISS/1.00/nfse_v100.xsd"),
                          "");
            }
        }
        if (!bh) continue;
        // A nature chosen before the city's schema was known ("17 - ...", at
        // the page's position 16): refused by name, nothing sent.
        Executar(bd, {"update CONFIGURACAO set VALOR = '16' where NOME = 'nfse.natureza_operacao'"});
        recebidas.clear();
        Emitir("Código...: X012\r\nMensagem.: O RPS 51 informa a natureza de operação 17, que o provedor BHISS não "
               "aceita: escolha outra em \"Natureza de Operação\", em Parâmetros › Fiscal › NFS-e; nada foi enviado.");
        EXPECT_EQ(recebidas.size(), 0u);
    }
}

// Infisc's own layouts key the note as the NF-e does: a company whose
// user's table names the member for its city sends the note of the register
// with its model, a numeric code of its own (the same when the note is sent
// again) and each item's code in the federal list, the message valid against
// the city's schema. Prescon's cities hand out the note's number through
// their range query, which a note of the register has not asked: refused,
// nothing sent.
TEST_F(NFSeMunicipal, InfiscLevaOQueANotaDaEPresconRecusa) {
    Cidade(4305108);
    // Infisc's published schema where the settings look, as the installation carries it.
    std::filesystem::create_directories(pastas.raiz + "/Schemas/Infisc/1.00");
    std::filesystem::copy(std::string(QUARV_DATA_DIR) + "/schemas/nfse/Infisc/1", pastas.raiz + "/Schemas/Infisc/1.00",
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    std::string codigo;
    for (const char* versao : {"1.00", "1.01"}) {
        SCOPED_TRACE(versao);
        recebidas.clear();
        rtl::WriteFileBytes(pastas.raiz + "/NFSe/REZoNFSeXServicos.ini",
                            "[4305108]\nProvedor=Infisc\nVersao=" + std::string(versao) + "\nProRecepcionar=" +
                                cidade.Url("/municipio") + "\nHomRecepcionar=" + cidade.Url("/municipio") + "\n");
        Emitir("Recebido pelo servidor de teste");
        ASSERT_EQ(recebidas.size(), 1u) << dialogs->Shown().back().Text;
        const std::string corpo = nfse::teste::DesescaparXml(recebidas[0].Corpo);
        const std::string guardado =
            Valor(bd, "select CODIGO from NFE_CODIGO where MODELO = '3E' and SERIE = '1' and NUMERO = 51");
        ASSERT_GT(rtl::StrToIntDef(guardado, 0), 0);
        if (codigo.empty()) codigo = guardado;
        EXPECT_EQ(guardado, codigo) << "the note sent again carries another key";
        EXPECT_NE(corpo.find("<cNFS-e>" + codigo + "</cNFS-e>"), std::string::npos) << corpo.substr(0, 1500);
        EXPECT_NE(corpo.find("<mod>3E</mod>"), std::string::npos) << corpo.substr(0, 1500);
        EXPECT_EQ(corpo.find("<cLCServ>107</cLCServ>") != std::string::npos, std::string(versao) == "1.01")
            << corpo.substr(0, 3000);
        // (the published schema is the 1.01 layout's)
        EXPECT_EQ(MensagemValida(corpo, "envioLote", std::string("Infisc-") + versao + "-mensagem.xml",
                                 std::string(versao) == "1.01" ? "Infisc/1/SchemaCaxias-NFSe.xsd" : ""),
                  "");
    }
    recebidas.clear();
    rtl::WriteFileBytes(pastas.raiz + "/NFSe/REZoNFSeXServicos.ini",
                        "[4305108]\nProvedor=Prescon\nProRecepcionar=" + cidade.Url("/municipio") +
                            "\nHomRecepcionar=" + cidade.Url("/municipio") + "\n");
    Emitir("Número da NFSe não informado. Utilize o ConsultarNFSePorFaixa");
    EXPECT_EQ(recebidas.size(), 0u);
}

// A member whose every request carries the issuer's authorisation key (the
// city's user's table names ISSLegal for it): the key typed in the NFS-e
// page's "Chave de Autorização", masked there and never stored in clear,
// reaches the city in the request's header; emptied in the page, the note is
// refused naming the field and where it is, nothing sent.
TEST_F(NFSeMunicipal, AChaveDeAutorizacaoDigitadaNaJanela) {
    Cidade(1100122);
    rtl::WriteFileBytes(pastas.raiz + "/NFSe/REZoNFSeXServicos.ini", "[1100122]\nProvedor=ISSLegal\nVersao=2.03\n");
    std::filesystem::create_directories(pastas.raiz + "/Schemas/ABRASF/2.02");
    std::filesystem::copy(std::string(QUARV_DATA_DIR) + "/schemas/nfse/ABRASF/2.02", pastas.raiz + "/Schemas/ABRASF/2.02",
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    const std::string chave = "chave-\xC3\xA9-7f3a91";
    auto digitar = [&](const std::string& valor) {
        return [&, valor](TFormParametros& form) {
            auto* edit = dynamic_cast<ui::TEdit*>(form.ControleOpcao("nfse.webservice.chave_autorizacao"));
            ASSERT_NE(edit, nullptr) << "the NFS-e page has no authorisation key";
            EXPECT_EQ(edit->PasswordChar(), U'*');
            edit->SetText("");
            ui::TypeText(edit, valor);
        };
    };
    Parametros(digitar(chave), [&](TdlgEnderecosNFSe& d) {
        ui::TypeText(d.edtProducao, cidade.Url("/municipio"));
        ui::TypeText(d.edtHomologacao, cidade.Url("/municipio"));
        ui::TypeText(d.edtNameSpace, "http://ws.jiparana.teste");
    });
    const std::string guardada =
        Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'nfse.webservice.chave_autorizacao'");
    EXPECT_FALSE(guardada.empty());
    EXPECT_EQ(guardada.find("7f3a91"), std::string::npos) << guardada;
    recebidas.clear();
    Emitir("Recebido pelo servidor de teste");
    ASSERT_EQ(recebidas.size(), 1u);
    std::string autorizacao = "(sem cabeçalho)";
    for (const auto& [nome, valor] : recebidas[0].Cabecalhos)
        if (rtl::SameTextAscii(nome, "Authorization")) autorizacao = valor;
    EXPECT_EQ(autorizacao, chave);
    EXPECT_EQ(MensagemValida(nfse::teste::DesescaparXml(recebidas[0].Corpo), "EnviarLoteRpsSincronoEnvio",
                             "JiParana-chave-de-autorizacao.xml", "ABRASF/2.02/nfse_v202.xsd"),
              "");

    Parametros(digitar(""), {});
    Emitir("Código...: X125\r\nMensagem.: A \"Chave de Autorização\" do provedor não foi informada: informe-a em "
           "Parâmetros › Fiscal › NFS-e.");
    EXPECT_EQ(recebidas.size(), 1u);
}

// A member whose RPS carries the issuer's secret phrase (the city's user's
// table names ISSDigital for it): the phrase typed in the NFS-e page's "Frase
// Secreta", masked there, reached by Tab from the authorisation key and
// never stored in clear, reaches the city in the note; emptied in the page,
// the note is refused naming the field and where it is, nothing sent.
TEST_F(NFSeMunicipal, AFraseSecretaDigitadaNaJanela) {
    Cidade(1100122);
    rtl::WriteFileBytes(pastas.raiz + "/NFSe/REZoNFSeXServicos.ini", "[1100122]\nProvedor=ISSDigital\nVersao=2.00\n");
    const std::string frase = "frase-Q7-5d2c81";
    auto digitar = [&](const std::string& valor) {
        return [&, valor](TFormParametros& form) {
            auto* edit = dynamic_cast<ui::TEdit*>(form.ControleOpcao("nfse.webservice.frase_secreta"));
            ASSERT_NE(edit, nullptr) << "the NFS-e page has no secret phrase";
            EXPECT_EQ(edit->PasswordChar(), U'*');
            // (Tab from the authorisation key walks to it)
            auto* chave = dynamic_cast<ui::TWinControl*>(form.ControleOpcao("nfse.webservice.chave_autorizacao"));
            ASSERT_NE(chave, nullptr);
            EXPECT_EQ(form.FindNextControl(chave, true, true), edit);
            auto* senha = dynamic_cast<ui::TEdit*>(form.ControleOpcao("nfse.senha_ws"));
            ASSERT_NE(senha, nullptr);
            // (the password beside the user, on its row, walked after it)
            auto* usuario = dynamic_cast<ui::TWinControl*>(form.ControleOpcao("nfse.usuario_ws"));
            ASSERT_NE(usuario, nullptr);
            EXPECT_EQ(senha->Top(), usuario->Top());
            EXPECT_EQ(form.FindNextControl(usuario, true, true), senha);
            EXPECT_EQ(form.FindNextControl(senha, true, true), form.ControleOpcao("nfse.webservice.chave_digital"));
            senha->SetText("");
            ui::TypeText(senha, "senha-1");
            edit->SetText("");
            ui::TypeText(edit, valor);
        };
    };
    // (the member's city takes no client certificate)
    TServidorCidade semCertificado;
    semCertificado.Rota("POST", "/municipio", [this](const TRequisicaoTeste& q) {
        recebidas.push_back(q);
        return TServidorCidade::FalhaSoap11("soap:Server", "Recebido pelo servidor de teste");
    });
    Parametros(digitar(frase), [&](TdlgEnderecosNFSe& d) {
        ui::TypeText(d.edtProducao, semCertificado.Url("/municipio"));
        ui::TypeText(d.edtHomologacao, semCertificado.Url("/municipio"));
        ui::TypeText(d.edtNameSpace, "http://ws.jiparana.teste");
    });
    const std::string guardada = Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'nfse.webservice.frase_secreta'");
    EXPECT_FALSE(guardada.empty());
    EXPECT_EQ(guardada.find("5d2c81"), std::string::npos) << guardada;
    recebidas.clear();
    Emitir("Recebido pelo servidor de teste");
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_NE(nfse::teste::DesescaparXml(recebidas[0].Corpo).find("<FraseSecreta>" + frase + "</FraseSecreta>"),
              std::string::npos)
        << nfse::teste::DesescaparXml(recebidas[0].Corpo).substr(0, 3000);

    Parametros(digitar(""), {});
    Emitir("Código...: X136\r\nMensagem.: A \"Frase Secreta\" do provedor não foi informada: informe-a em "
           "Parâmetros › Fiscal › NFS-e.");
    EXPECT_EQ(recebidas.size(), 1u);
}

// Every secret of the NFS-e page that the note module hands to the members
// (the password, the "Chave Digital", the authorisation key, the secret
// phrase) is masked there and kept sealed: a "Chave Digital" an older
// database holds in clear is still the one the members get, and the page's
// save seals it, typed over or not.
TEST_F(NFSeMunicipal, OsSegredosDaPaginaNFSeFicamSelados) {
    const char* segredos[] = {"nfse.senha_ws", "nfse.webservice.chave_digital", "nfse.webservice.chave_autorizacao",
                              "nfse.webservice.frase_secreta"};
    Executar(bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('nfse.webservice.chave_digital', "
                  "0, 'antiga-chave-91') matching (NOME)"});
    auto chaveDoModulo = [&] {
        novoModuloNFSe();
        return dm->NFSe().Configuracoes().Geral().Emitente.WSChaveAcesso;
    };
    EXPECT_EQ(chaveDoModulo(), "antiga-chave-91");
    auto guardada = [&] {
        return Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'nfse.webservice.chave_digital'");
    };
    auto conferir = [&](const std::string& valor) {
        const std::string g = guardada();
        EXPECT_TRUE(SegredoSelado(g)) << g;
        EXPECT_EQ(g.find(valor.substr(valor.size() - 4)), std::string::npos) << g;
        EXPECT_EQ(chaveDoModulo(), valor);
    };
    Parametros([&](TFormParametros& form) {
        for (const char* chave : segredos) {
            auto* edit = dynamic_cast<ui::TEdit*>(form.ControleOpcao(chave));
            ASSERT_NE(edit, nullptr) << chave;
            EXPECT_EQ(edit->PasswordChar(), U'*') << chave;
        }
    }, {});
    conferir("antiga-chave-91");
    Parametros([&](TFormParametros& form) {
        auto* edit = dynamic_cast<ui::TEdit*>(form.ControleOpcao("nfse.webservice.chave_digital"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->Text(), "antiga-chave-91");
        edit->SetText("");
        ui::TypeText(edit, "nova-\xC3\xA9-3b7e");
    }, {});
    conferir("nova-\xC3\xA9-3b7e");
}

// A CTAConsult city's answer as its layout gives it: the document escaped in
// the "return" of "executarResponse".
nfse::teste::TRespostaTeste RetornoCTAConsult(const std::string& documento) {
    return TServidorCidade::Soap11("<ns2:executarResponse xmlns:ns2=\"http://ws.cta.teste/\"><return>" +
                                   xml::EscapeText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + documento) +
                                   "</return></ns2:executarResponse>");
}

// A shop whose city's table names CTAConsult, its token typed in the NFS-e
// page: the NFS-e the city issued keeps the security key the city gave it,
// and "Cancelar" of the note sends the city that key with the note's number
// and issue instant, the cancellation recorded on the city's protocol.
TEST_F(NFSeMunicipal, CTAConsultCancelaPelaChaveDeSeguranca) {
    // (the city asks no client certificate: the token is the member's credential)
    TServidorCidade cta;
    rtl::WriteFileBytes(pastas.raiz + "/NFSe/REZoNFSeXServicos.ini",
                        "[3550308]\nProvedor=CTAConsult\nProRecepcionar=" + cta.Url("/cta") +
                            "\nHomRecepcionar=" + cta.Url("/cta") + "\n");
    Parametros([&](TFormParametros& form) {
        auto* edit = dynamic_cast<ui::TEdit*>(form.ControleOpcao("nfse.webservice.chave_autorizacao"));
        ASSERT_NE(edit, nullptr) << "the NFS-e page has no authorisation key";
        edit->SetText("");
        ui::TypeText(edit, "tok-cta-51");
    }, {});
    std::vector<std::string> cancelamentos;
    cta.Rota("POST", "/cta", [&](const TRequisicaoTeste& q) {
        const std::string corpo = nfse::teste::DesescaparXml(q.Corpo);
        if (corpo.find("<cancelamentoNfseLote") != std::string::npos) {
            cancelamentos.push_back(corpo);
            return RetornoCTAConsult("<retornoCancelamentoNfseLote><protocolo>PC-31</protocolo><codigoStatus>200"
                                     "</codigoStatus></retornoCancelamentoNfseLote>");
        }
        return RetornoCTAConsult("<retornoNfseLote><protocolo>PE-30</protocolo><codigoStatus>100</codigoStatus>"
                                 "<numeroNota>900</numeroNota><linkPdfNota>https://cta.teste/pdf?n=900</linkPdfNota>"
                                 "<chaveSeguranca>SEG-9F2A</chaveSeguranca></retornoNfseLote>");
    });
    novoModuloNFSe();
    ASSERT_EQ(dm->NFSe().Configuracoes().Geral().Provedor, nfse::proCTAConsult);
    EXPECT_EQ(enviarNFSe(), "");
    ASSERT_EQ(nota(id, "NUMERO"), "900");
    EXPECT_EQ(nota(id, "NFE_CHAVE"), "SEG-9F2A");
    // (its document the RPS as sent, the token in it nowhere)
    const std::string guardado = TDMRepositorioXML::LerXML(std::stoi(nota(id, "REPOSITORIO_ID")), &bd);
    EXPECT_NE(guardado.find("SUPORTE TECNICO"), std::string::npos) << guardado;
    EXPECT_EQ(guardado.find("tok-cta-51"), std::string::npos) << guardado;

    AbrirNota(*dm, id);
    dialogs->ExpectInput("Informe o código de cancelamento:", std::string("2"))
        .ExpectInput("Justificativa para o cancelamento:", std::string("Serviço não prestado"))
        .ExpectMessage("Confirma o cancelamento da NFS-e com as informações acima?", ui::mrYes);
    dm->CancelarNotaEletronica();
    ASSERT_EQ(cancelamentos.size(), 1u) << (dialogs->Shown().empty() ? "" : dialogs->Shown().back().Text);
    const std::string& pedido = cancelamentos[0];
    rtl::teste::GuardarAmostra("nfse/municipal", "CTAConsult-cancelamento.xml", pedido);
    EXPECT_NE(pedido.find("<numeroNota>900</numeroNota><chaveSeguranca>SEG-9F2A</chaveSeguranca>"), std::string::npos)
        << pedido;
    EXPECT_NE(pedido.find("<token>tok-cta-51</token>"), std::string::npos) << pedido;
    // (the note's issue instant: its document, the RPS as sent, gives none back)
    EXPECT_NE(pedido.find("T10:30:00</dtEmissao>"), std::string::npos) << pedido;
    EXPECT_EQ(nota(id, "SITUACAO"), "1");
    EXPECT_EQ(nota(id, "NFE_PROTOCOLO_CANCELAMENTO"), "PC-31");
}

// An NFS-e of Infisc's layout 1.01 as its city gives it (the document the
// shop keeps of each note): the access key in "refNF", the numeric code in
// "cNFS-e".
std::string NFSeInfisc(const std::string& chave, const std::string& dia) {
    return "<NFS-e><infNFSe versao=\"1.1\"><Id><cNFS-e>4711</cNFS-e><mod>98</mod><serie>S</serie><nNFS-e>903"
           "</nNFS-e><dEmi>" + dia + "</dEmi><hEmi>10:30</hEmi><tpNF>1</tpNF><refNF>" + chave + "</refNF><tpEmis>N"
           "</tpEmis></Id><prest><CNPJ>11222333000181</CNPJ><xNome>Empresa Teste</xNome><end><xLgr>Rua A</xLgr>"
           "<nro>10</nro><xBairro>Centro</xBairro><cMun>4305108</cMun><xMun>Caxias do Sul</xMun><UF>RS</UF>"
           "</end><IM>12345</IM></prest><TomS><CNPJ>11444777000161</CNPJ><xNome>Cliente Servicos</xNome></TomS>"
           "<det><nItem>1</nItem><serv><cServ>107</cServ><xServ>SUPORTE TECNICO</xServ><qTrib>1.0000</qTrib>"
           "<vUnit>100.00</vUnit><vServ>100.00</vServ><vBCISS>100.00</vBCISS><pISS>2.00</pISS><vISS>2.00</vISS>"
           "</serv></det><total><vServ>100.00</vServ><vtNF>100.00</vtNF><vtLiq>100.00</vtLiq><ISS><vBCISS>100.00"
           "</vBCISS><vISS>2.00</vISS></ISS></total></infNFSe></NFS-e>";
}

// A shop of an Infisc city of layout 1.01 imports the NFS-e the city gave
// and cancels it from the note: the request carries the note's access key
// (its "refNF") and the cancellation code typed, and the city's answer of
// that key is recorded.
TEST_F(NFSeMunicipal, InfiscCancelaPelaChaveDeAcesso) {
    Cidade(4305108);
    rtl::WriteFileBytes(pastas.raiz + "/NFSe/REZoNFSeXServicos.ini",
                        "[4305108]\nProvedor=Infisc\nVersao=1.01\nProRecepcionar=" + cidade.Url("/infisc") +
                            "\nHomRecepcionar=" + cidade.Url("/infisc") + "\n");
    // Infisc's published schema where the settings look, as the installation carries it.
    std::filesystem::create_directories(pastas.raiz + "/Schemas/Infisc/1.00");
    std::filesystem::copy(std::string(QUARV_DATA_DIR) + "/schemas/nfse/Infisc/1", pastas.raiz + "/Schemas/Infisc/1.00",
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    const std::string chave = "43112223330001819800S000000903000004711";
    std::vector<std::string> pedidos;
    cidade.Rota("POST", "/infisc", [&](const TRequisicaoTeste& q) {
        pedidos.push_back(q.Corpo);
        return TServidorCidade::Soap11("<ns2:cancelarNotaFiscalResponse xmlns:ns2=\"http://ws.pc.gif.com.br/\">"
                                       "<resCancelaNFSe versao=\"1.0\"><CNPJ>11222333000181</CNPJ><chvAcessoNFS-e>" +
                                       chave + "</chvAcessoNFS-e><dhRecbto>2026-12-15 11:00:00</dhRecbto><nProt>PRC-7"
                                       "</nProt><sit>100</sit></resCancelaNFSe></ns2:cancelarNotaFiscalResponse>");
    });
    novoModuloNFSe();
    ASSERT_EQ(dm->NFSe().Configuracoes().Geral().Provedor, nfse::proInfisc);
    const std::string arquivo = pastas.raiz + "/nfse-903.xml";
    rtl::WriteFileBytes(arquivo, NFSeInfisc(chave, rtl::FormatDateTime("yyyy-mm-dd", rtl::Date())));
    ASSERT_TRUE(dm->ImportarXMLNFSe(arquivo, static_cast<int>(nfse::proInfisc)));
    const std::string importada =
        Valor(bd, "select first 1 ID_NOTAFISCAL from NOTASFISCAIS where MODELO = '3E' and NUMERO = 903");
    ASSERT_FALSE(importada.empty());

    AbrirNota(*dm, std::stoi(importada));
    dialogs->ExpectInput("Informe o código de cancelamento:", std::string("2"))
        .ExpectInput("Justificativa para o cancelamento:", std::string("Serviço não prestado"))
        .ExpectMessage("Confirma o cancelamento da NFS-e com as informações acima?", ui::mrYes);
    dm->CancelarNotaEletronica();
    ASSERT_EQ(pedidos.size(), 1u) << (dialogs->Shown().empty() ? "" : dialogs->Shown().back().Text);
    rtl::teste::GuardarAmostra("nfse/municipal", "Infisc-cancelamento-soap.xml", pedidos[0]);
    EXPECT_NE(pedidos[0].find("<chvAcessoNFS-e>" + chave + "</chvAcessoNFS-e><motivo>2</motivo>"), std::string::npos)
        << pedidos[0];
    EXPECT_EQ(Valor(bd, "select SITUACAO || '/' || NFE_PROTOCOLO_CANCELAMENTO from NOTASFISCAIS where ID_NOTAFISCAL = " +
                            importada),
              "1/PRC-7");
}

// The text of the first element `elemento` of a request ("" none).
std::string DoPedido(const std::string& texto, const std::string& elemento) {
    const size_t i = texto.find("<" + elemento + ">");
    const size_t f = i == std::string::npos ? i : texto.find("</" + elemento + ">", i);
    return f == std::string::npos ? std::string() : texto.substr(i + elemento.size() + 2, f - i - elemento.size() - 2);
}

// What a shop chooses in "Endereços..." of the NFS-e page for its city: the
// member (the national standard, the city's own member where the program's
// table names one, or, for a city the table leaves open, any member and
// version), then that member's addresses; the window saves the choice into
// the user's table, where the note module reads it. Each choice a shop
// makes: the note of the register is sent whole to a fake of that member,
// whose answers follow the member's published schema (held to it by
// xmllint), and its answer is read.
TEST_F(NFSeMunicipal, OMembroEscolhidoNaJanelaRecebeANota) {
    const std::string tabela = pastas.raiz + "/NFSe/REZoNFSeXServicos.ini";
    std::filesystem::create_directories(pastas.raiz + "/Schemas/Infisc/1.00");
    std::filesystem::copy(std::string(QUARV_DATA_DIR) + "/schemas/nfse/Infisc/1", pastas.raiz + "/Schemas/Infisc/1.00",
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    // Infisc's city: the batch received in situation 100 under the number
    // the city gives it (the batch sent carries none), its query by that
    // number naming the note's access key.
    std::vector<std::string> pedidos;
    std::string falhaResposta;
    auto respostaValida = [&](const std::string& r, const std::string& raiz) {
        const std::string erro = MensagemValida(r, raiz, "escolha-Infisc-" + raiz + ".xml", "Infisc/1/SchemaCaxias-NFSe.xsd");
        if (!erro.empty()) falhaResposta += raiz + ": " + erro;
        return r;
    };
    cidade.Rota("POST", "/infisc", [&](const TRequisicaoTeste& q) {
        const std::string corpo = nfse::teste::DesescaparXml(q.Corpo);
        pedidos.push_back(corpo);
        const std::string cnpj = DoPedido(corpo, "CNPJ");
        const std::string lote = corpo.find("enviarLoteNotas") != std::string::npos ? "9001" : DoPedido(corpo, "cLote");
        const std::string chave = "43" + cnpj + "98" + "001" + "000000051" + "000004711";
        if (corpo.find("enviarLoteNotas") != std::string::npos)
            return TServidorCidade::Soap11(xml::EscapeText(respostaValida(
                "<confirmaLote versao=\"1.0\"><CNPJ>" + cnpj + "</CNPJ><cLote>" + lote +
                    "</cLote><dhRecbto>2026-12-15 10:31:00</dhRecbto><sit>100</sit><mot>Lote recebido com sucesso"
                    "</mot></confirmaLote>",
                "confirmaLote")));
        if (corpo.find("obterCriticaLote") != std::string::npos)
            return TServidorCidade::Soap11(xml::EscapeText(respostaValida(
                "<resultadoLote versao=\"1.0\"><CNPJ>" + cnpj + "</CNPJ><cLote>" + lote + "</cLote><NFSe><chvAcessoNFSe>" +
                    chave + "</chvAcessoNFSe><sit>100</sit><motivos><mot>Autorizada</mot></motivos></NFSe></resultadoLote>",
                "resultadoLote")));
        return TServidorCidade::FalhaSoap11("soap:Server", "Pedido inesperado");
    });

    struct TCaso {
        int Ibge;
        const char* Escolhido;    // as the list names it
        const char* Versao;       // "" the only one offered
        // What the list offers (a part of it: "" the whole list is `Oferecidos`).
        std::vector<std::string> Oferecidos;
        bool Todos;               // every member offered
        const char* NaTabela;     // the user's table's Provedor afterwards ("" none)
    };
    const std::vector<TCaso> casos = {
        {1100015, "Infisc", "1.01", {"Padrão Nacional", "Infisc", "Betha", "Fiorilli"}, true, "Infisc"},
        {1100015, "Padrão Nacional", "", {"Padrão Nacional", "Infisc"}, true, "PadraoNacional"},
        {1100023, "Padrão Nacional", "", {"Padrão Nacional", "Fiorilli"}, false, "PadraoNacional"},
        // the city's own member again: the user's row of the member taken out
        {1100023, "Fiorilli", "2.00", {"Padrão Nacional", "Fiorilli"}, false, ""},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(std::to_string(c.Ibge) + " " + c.Escolhido);
        Cidade(c.Ibge);
        pedidos.clear();
        dpsRecebida.clear();
        Parametros([](TFormParametros& form) { EXPECT_TRUE(form.btnEnderecosNFSe->Visible()); },
                   [&](TdlgEnderecosNFSe& d) {
                       std::vector<std::string> lista;
                       for (int i = 0; i < d.cbProvedor->Items().Count(); ++i) lista.push_back(d.cbProvedor->Items()[i]);
                       if (c.Todos)
                           for (const std::string& o : c.Oferecidos)
                               EXPECT_NE(std::find(lista.begin(), lista.end(), o), lista.end()) << o;
                       else
                           EXPECT_EQ(lista, c.Oferecidos);
                       EXPECT_EQ(lista.front(), "Padrão Nacional");
                       const int i = d.cbProvedor->Items().IndexOf(c.Escolhido);
                       ASSERT_GE(i, 0);
                       d.cbProvedor->UserSelect(i);
                       if (*c.Versao) {
                           const int v = d.cbVersao->Items().IndexOf(c.Versao);
                           ASSERT_GE(v, 0) << c.Versao;
                           d.cbVersao->UserSelect(v);
                       }
                       if (std::string(c.Escolhido) == "Infisc") {
                           ASSERT_TRUE(d.edtHomologacao->Enabled());
                           d.edtProducao->SetText(cidade.Url("/infisc"));
                           d.edtHomologacao->SetText(cidade.Url("/infisc"));
                       }
                   });
        const nfse::TIniCidades usuario(rtl::ReadFileBytes(tabela));
        EXPECT_EQ(usuario.ReadString(std::to_string(c.Ibge), "Provedor"), c.NaTabela);
        novoModuloNFSe();
        const nfse::TGeralConfNFSe& g = dm->NFSe().Configuracoes().Geral();
        if (std::string(c.Escolhido) == "Fiorilli") {
            // (its addresses are the city's to give: told, nothing sent)
            EXPECT_EQ(g.xProvedor(), "Fiorilli");
            continue;
        }
        if (std::string(c.Escolhido) == "Padrão Nacional") {
            EXPECT_EQ(g.Provedor, nfse::proPadraoNacional);
            EXPECT_EQ(emitida(), "3E");
            EXPECT_FALSE(dpsRecebida.empty()) << (dialogs->Shown().empty() ? "" : dialogs->Shown().back().Text);
            EXPECT_EQ(nota(id, "NUMERO"), "77");
            EXPECT_EQ(nota(id, "NFE_CHAVE"), Chave);
            // the next case's note unsent again
            Executar(bd, {"update NOTASFISCAIS set NUMERO = 51, NFE_CHAVE = null, SITUACAO = 0, REPOSITORIO_ID = null "
                          "where ID_NOTAFISCAL = " + std::to_string(id)});
            continue;
        }
        EXPECT_EQ(g.Provedor, nfse::proInfisc);
        AbrirNota(*dm, id);
        // The city's answer read: the batch received under its number.
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes)
            .ExpectMessage("Lote: 9001", ui::mrOk, ui::mtInformation);
        dm->EmitirImprimirNFSe(false);
        ASSERT_FALSE(dialogs->Shown().empty());
        const std::string dito = dialogs->Shown().back().Text;
        EXPECT_NE(dito.find("Sucesso: OK"), std::string::npos) << dito;
        EXPECT_NE(dito.find("Lote recebido com sucesso"), std::string::npos) << dito;
        ASSERT_GE(pedidos.size(), 2u) << (dialogs->Shown().empty() ? "" : dialogs->Shown().back().Text);
        // The note whole, as the member's schema describes it.
        EXPECT_EQ(MensagemValida(pedidos[0], "envioLote", "escolha-Infisc-envioLote.xml", "Infisc/1/SchemaCaxias-NFSe.xsd"),
                  "");
        EXPECT_NE(pedidos[1].find("obterCriticaLote"), std::string::npos) << "the received batch was not queried";
        EXPECT_EQ(DoPedido(pedidos[1], "cLote"), "9001");
        EXPECT_EQ(falhaResposta, "");
    }
}

}  // namespace
#endif

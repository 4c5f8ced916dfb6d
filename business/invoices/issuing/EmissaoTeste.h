#pragma once
// For the issuing tests: the notes database (a company in São Paulo, two
// clients, products and sales, from the generation's tests) and notes made
// from those sales by the generation; an issuing module on that database.
// Include only from *_test.cpp files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "business/invoices/NotaFiscalDados.h"
#include "business/invoices/NotasTeste.h"
#include "common/CertificadosUsuario.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "business/invoices/issuing/CofreSIEGFalso.h"
#include "business/invoices/issuing/IntegracaoSIEG.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/issuing/RepositorioXMLDados.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/nfe/testing/AutoridadeFalsa.h"
#include "platform/net/testing/TestServer.h"
#include "platform/report/ReportTest.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/testing/VariavelAmbiente.h"
#include "platform/xml/Certificate.h"
#include "platform/ui/UiTest.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/DateTime.h"

namespace quarv::teste {

inline db::TIBDatabase& BaseEmissao() {
    db::TIBDatabase& bd = BaseVariantes();
    static bool preparada = false;
    if (!preparada) {
        PrepararCadastrosNotas(bd);
        preparada = true;
    }
    return bd;
}

// A note of the model made from a new sale (number `venda`) of the client
// with the items given; returns its ID.
inline int NotaDeVenda(db::TIBDatabase& bd, const std::string& modelo, int venda, int cliente,
                       const std::vector<TItemVendaTeste>& itens, int numero, int presenca = 1) {
    Executar(bd, {"delete from VENDAS_NOTASFISCAIS where NUMERO = " + std::to_string(venda)});
    VendaTeste(bd, venda, cliente, itens);
    TDMNotaFiscal dm(nullptr, &bd);
    TDadosAdicionais dados;
    TOpcoesNotaFiscal opcoes;
    const rtl::TDateTime hoje = rtl::Date();
    return dm.GerarNotaFiscal(modelo, "1", 0, 0, "", {std::to_string(venda)}, numero, modelo == "65" ? 0 : 1, 0,
                              presenca, 9, 0, hoje, hoje, dados, opcoes);
}

// NF3, a paint of 45,67 with ST by margin (its tax rule 9104 in SP: CST 10,
// 18 %, margin 40 %) and IPI taxed at 10 % (the entry's code, the exit's is 50).
inline void ProdutoComSTEIPI(db::TIBDatabase& bd) {
    Executar(bd, {
        "update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA, ICMS_MODALIDADE_BC_ST, "
        "ALIQUOTA_ST, ICMS_MARGEM_ST) values (9104, '1', '0', '10', 18, 4, 18, 40) matching (CODIGO)",
        "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, TIPO, NCM, CEST, PIS_CST, "
        "COFINS_CST, IPI_CST, IPI, IPI_COD_ENQ, PVISTA) values ('NF3', 'TINTA ACRILICA 18L', 901, 'UN', 9901, 0, "
        "'32091010', '2400400', '01', '01', '00', 10, '999', 45.67) matching (CODIGO)",
        "update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) values ('NF3', 'SP', 9104) "
        "matching (PRODUTO, UF)"});
}

// The issuing module positioned on a note.
inline void AbrirNota(TDMNotasFiscais& dm, int id) {
    if (!dm.Localizar("ID_NOTAFISCAL", std::to_string(id)))
        throw std::runtime_error("nota " + std::to_string(id) + " não localizada");
}

inline const std::string SchemasEmissao = std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30";

inline const xml::teste::TCertificadoTeste& CertificadoEmpresa() {
    static const auto c = net::teste::TServidorTeste::EmitirCertificadoCliente("EMPRESA DEMONSTRACAO:11222333000181");
    return c;
}

inline void Configurar(db::TIBDatabase& bd, const std::string& chave, const std::string& valor, int tipo = 4) {
    Executar(bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('" + chave + "', " +
                  std::to_string(tipo) + ", '" + valor + "') matching (NOME)"});
}

// The company went into offline contingency an hour ago, on the clock its
// notes are written in (the authority refuses an entry of over 30 days).
inline void EntrarEmContingenciaOffline(db::TIBDatabase& bd, TDMNotasFiscais& dm) {
    Configurar(bd, "nfce.contingencia_offline", "1", 1);
    Configurar(bd, "nfce.motivo_contingencia", "Sem conexao com a internet no momento da venda");
    Configurar(bd, "nfce.datahora_contingencia",
               rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", dm.AgoraDoDocumento() - 1.0 / 24.0));
}

inline int Executa(const std::string& comando) { return std::system((comando + " >/dev/null 2>&1").c_str()); }

using report::teste::TSpoolerTeste;

// The text of a PDF as pdftotext reads it, without blanks ("" without the
// tool).
inline std::string TextoPDF(const std::string& pdf) {
    const std::string txt = pdf + ".txt";
    if (Executa("pdftotext -raw '" + pdf + "' '" + txt + "'") != 0) return {};
    std::string t;
    for (char c : rtl::ReadFileBytes(txt))
        if (c != ' ' && c != '\n' && c != '\r') t += c;
    return t;
}

// Printing and mail for the print road: the printouts' templates of the
// source tree, PDFs saved into the folder given, mail through the SMTP
// server on the port given (user "loja"), no automatic mail, no e-mail on
// the clients.
inline void ConfigurarImpressaoEmail(db::TIBDatabase& bd, const std::string& raiz, int portaSmtp) {
    auto modelo = [](const char* nome) { return std::string(QUARV_SOURCE_DIR) + "/fiscal/printouts/Report/" + nome; };
    for (const auto& [chave, valor] : std::initializer_list<std::pair<const char*, std::string>>{
             {"danfe.path_fr3", modelo("DANFE.fr3")},
             {"danfe.path_evento_fr3", modelo("EVENTOS.fr3")},
             {"danfce.path_fr3", modelo("DANFeNFCe.fr3")},
             {"danfce.path_evento_fr3", modelo("EventosNFCe.fr3")},
             {"nfe.arquivos.pathpdf", raiz + "/pdf"},
             {"email.smtp.servername", "127.0.0.1"},
             {"email.smtp.username", "loja"},
             {"email.smtp.email", "nfe@loja.com.br"}})
        Configurar(bd, chave, valor);
    Configurar(bd, "email.smtp.port", std::to_string(portaSmtp), 0);
    Configurar(bd, "nfe.usar_modo_assincrono", "0", 1);
    Configurar(bd, "nfe.arquivos.salvar_pdf", "1", 1);
    Configurar(bd, "nfe.email.anexarPDF", "1", 1);
    Executar(bd, {"delete from CONFIGURACAO where NOME = 'nfe.email.auto'",
                  "update PESSOAS set EMAIL = null where CODIGO in (9201, 9202)"});
    // The station prints the DANFCE on its graphic printer.
    TParametros par(&bd);
    par.SetINF_EmitirNFCe(false);
}

// A module on a note made from a sale (two items) of the notes database.
class TModuloNotasTeste : public ui::UiTest {
protected:
    TPastasTemporarias pastas;
    db::TIBDatabase& bd = BaseEmissao();
    TModulo<TDMNotasFiscais> dm;
    int nota = 0;

    void SetUp() override {
        ui::UiTest::SetUp();
        Executar(bd, {"delete from VENDAS_NOTASFISCAIS", "delete from NOTASFISCAIS",
                      "delete from CONFIGURACAO where NOME starting with 'notafiscal.proximo_numero'"});
        nota = NotaDeVenda(bd, "55", 9401, 9201, {{"NF1", "CX", 12, 2, "120"}, {"NF2", "UN", 1, 10, "5"}}, 1);
        abrir();
    }
    // A new module on the note, as stored.
    void abrir() {
        dm = NovoModulo<TDMNotasFiscais>(bd);
        AbrirNota(*dm, nota);
    }
    db::TField& Nota(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
};

// Issuing against the fake authority on 127.0.0.1: the notes database, the
// company's settings pointing into a temporary folder, a client certificate
// made at test time and a module configured for the fake.
class TEmissaoTeste : public ui::UiTest {
protected:
    TPastasTemporarias pastas;
    db::TIBDatabase& bd = BaseEmissao();
    TAutoridadeFalsa autoridade{SchemasEmissao};
    TModulo<TDMNotasFiscais> dm;

    void SetUp() override {
        ui::UiTest::SetUp();
        Executar(bd, {"delete from VENDAS_NOTASFISCAIS", "delete from NOTASFISCAIS", "delete from NFE_CODIGO",
                      "delete from CONFIGURACAO where NOME starting with 'notafiscal.proximo_numero'",
                      "update PARAMETROS set INSCEST = '110042490114', RAZAOSOCIAL = 'EMPRESA DEMONSTRACAO LTDA', "
                      "NOMEEMPRESA = 'DEMONSTRACAO' where EMPRESA = 1"});
        const std::string r = pastas.raiz;
        for (const auto& [chave, valor] :
             std::initializer_list<std::pair<const char*, std::string>>{
                 {"nfe.arquivos.pathnfe", r + "/nfe"},        {"nfe.arquivos.pathinu", r + "/inu"},
                 {"nfe.arquivos.pathevento", r + "/evento"},  {"nfe.arquivos.pathws", r + "/ws"},
                 {"nfe.path_schemas", SchemasEmissao},               {"nfe.webservice.uf", "SP"}})
            Configurar(bd, chave, valor);
        Configurar(bd, "nfe.ambiente", "2", 0);
        Configurar(bd, "impostos.origem_tributos", "1", 0);
        Configurar(bd, "parametros.biblioteca_dfe", "0", 0);
        Configurar(bd, "nfce.idtoken", "1");
        Executar(bd, {"delete from CONFIGURACAO where NOME in ('nfe.usar_modo_assincrono', "
                      "'nfe.certificado_digital.validade')"});
        rtl::WriteFileBytes(r + "/certificado.pfx", CertificadoEmpresa().Pkcs12);
        {
            TParametros par(&bd);
            par.SetArquivoCertificadoEstacao(r + "/certificado.pfx");
            par.SetSenhaCertificado(CertificadoEmpresa().Senha);
            par.SetNFCeCSC("0123456789ABCDEF");
        }
        xml::teste::GravarArquivo(r + "/servicos.ini", autoridade.IniServicos());
        xml::teste::GravarArquivo(r + "/ca.pem", TAutoridadeFalsa::CertificadoAutoridadePem());
        // The station trusts the authority's chain as the fiscal page sets it.
        rtl::TIniFile(ArquivoIniUsuario()).WriteString("Certificado", "ArquivoCA", r + "/ca.pem");
        novoModulo();
    }
    void TearDown() override {
        rtl::TIniFile(ArquivoIniUsuario()).DeleteKey("Certificado", "ArquivoCA");
        if (cofre) {
            Executar(bd, {"delete from CONFIGURACAO where NOME starting with 'sieg.'"});
            TIntegracaoSIEG::SetDatabase(nullptr);
            cofre.reset();
        }
        ui::UiTest::TearDown();
    }
    // The XML vault switched on for this test and pointed at a fake on
    // loopback, which keeps what is uploaded; off again after the test.
    std::unique_ptr<TCofreSIEGFalso> cofre;
    void ligarCofre() {
        cofre = std::make_unique<TCofreSIEGFalso>();
        Configurar(bd, "sieg.url", cofre->URLBase());
        Configurar(bd, "sieg.path_log", pastas.raiz + "/sieg");
        {
            TParametros par(&bd);
            par.SetChaveSIEG("token-do-cofre");
            par.SetEmailSIEG("fiscal@empresa.com.br");
        }
        TCofreSIEGFalso::Preparar(&bd);
    }
    // The access keys of the documents the fake vault got, in order.
    std::vector<std::string> chavesNoCofre() const {
        std::vector<std::string> r;
        for (const auto& d : cofre->Recebidos()) {
            const size_t i = d.Corpo.find("<chNFe>");
            r.push_back(i == std::string::npos ? "?" : d.Corpo.substr(i + 7, 44));
        }
        return r;
    }
    // As the fiscal page keeps what the first account of the station chose
    // (an account of the programs' group): the company's certificate in the
    // station's store by its serial number, the authorities' file `ca`
    // copied beside it; nothing left in this account's own settings. Then
    // the next account of the station: her own home and settings, the same
    // machine, for as long as the object returned lives; the station's
    // store emptied after it.
    struct TSegundaConta {
        std::string numeroSerie;
        rtl::test::TVariavelDefinida casa, config, dados;
        db::TIBDatabase* bd;
        ~TSegundaConta() {
            quarv::vigia::ComoAdministradorDaEstacao([&] {
                rtl::DeleteFile(PastaCertificadosEstacao() + numeroSerie + ".pfx");
                rtl::DeleteFile(ArquivoAutoridadesGuardadas());
            });
            TParametros(bd).SetNumeroSerieCertificado("");
        }
    };
    std::unique_ptr<TSegundaConta> segundaContaDaEstacao(const std::string& ca) {
        const std::string numeroSerie =
            xml::TCertificado::CarregarDados(CertificadoEmpresa().Pkcs12, CertificadoEmpresa().Senha).NumeroSerie();
        {
            TParametros par(&bd);
            par.SetArquivoCertificadoEstacao("");
            rtl::TIniFile(ArquivoIniUsuario()).DeleteKey("Certificado", "ArquivoCA");
            quarv::vigia::ComoAdministradorDaEstacao([&] {
                InstalarCertificadoEstacao(numeroSerie, CertificadoEmpresa().Pkcs12);
                par.Gravar(Propriedade(TIdPropriedade::ArquivoAutoridades), rtl::Variant(ca));
            });
            par.SetNumeroSerieCertificado(numeroSerie);
        }
        const std::string outra = pastas.raiz + "/bia";
        auto conta = std::unique_ptr<TSegundaConta>(new TSegundaConta{
            numeroSerie, {"HOME", outra}, {"XDG_CONFIG_HOME", outra + "/.config"},
            {"XDG_DATA_HOME", outra + "/.local/share"}, &bd});
        EXPECT_TRUE(rtl::TIniFile(ArquivoIniUsuario()).ReadString("Certificado", "ArquivoCA", "").empty());
        return conta;
    }
    void novoModulo() {
        dm = NovoModulo<TDMNotasFiscais>(bd);
        ApontarAutoridadeFalsa(*dm);
    }
    // A module made elsewhere (by a window) sent to the fake authority.
    void ApontarAutoridadeFalsa(TDMNotasFiscais& m) {
        TConfiguracoesNFe& c = m.NFE().Configuracoes();
        c.Arquivos().SetIniServicos(pastas.raiz + "/servicos.ini");
        m.NFE().CarregarIniServicos(false);
        m.NFE().WebServices().Retorno.Aguardar = [](unsigned) {};
    }
    void semErros() {
        for (const auto& e : autoridade.Erros()) ADD_FAILURE() << e;
    }
    // Builds, sends and saves the note; the answers to the questions first.
    void emitir(int id) {
        AbrirNota(*dm, id);
        dm->Alterar();
        dm->GerarNFe();
        dm->EnviarNFe();
        ASSERT_TRUE(dm->Gravar());
    }
    std::string nota(int id, const std::string& expr) {
        return Valor(bd, "select " + expr + " from NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(id));
    }
    // The authorised note as stored: key, protocol, situation, the nfeProc,
    // and its NFe valid and signed as independent tools see it.
    void conferirAutorizada(int id, const char* modelo) {
        const std::string chave = nota(id, "NFE_CHAVE");
        ASSERT_EQ(chave.size(), 44u);
        EXPECT_EQ(chave.substr(20, 2), modelo);
        EXPECT_EQ(nota(id, "NFE_PROTOCOLO_AUTORIZACAO"), autoridade.ProtocoloDe(chave));
        EXPECT_EQ(nota(id, "SITUACAO"), "0");
        EXPECT_FALSE(nota(id, "NFE_DATAHORA_AUTORIZACAO").empty());
        const std::string xml = TDMRepositorioXML::LerXML(std::stoi(nota(id, "REPOSITORIO_ID")), &bd);
        ASSERT_NE(xml.find("<nfeProc"), std::string::npos);
        EXPECT_NE(xml.find("<nProt>" + autoridade.ProtocoloDe(chave) + "</nProt>"), std::string::npos);
        const size_t a = xml.find("<NFe"), b = xml.find("</NFe>");
        ASSERT_TRUE(a != std::string::npos && b != std::string::npos);
        const std::string arquivo = pastas.raiz + "/nfe-" + chave + ".xml";
        rtl::WriteFileBytes(arquivo, xml.substr(a, b + 6 - a));
        EXPECT_EQ(Executa("command -v xmllint"), 0) << "xmllint ausente (pacote libxml2-utils)";
        if (Executa("command -v xmllint") == 0) {
            EXPECT_EQ(Executa("xmllint --noout --schema '" + SchemasEmissao + "/nfe_v4.00.xsd' '" + arquivo + "'"), 0);
        }
        EXPECT_EQ(Executa("command -v xmlsec1"), 0) << "xmlsec1 ausente (pacote xmlsec1)";
        if (Executa("command -v xmlsec1") == 0) {
            EXPECT_EQ(Executa("xmlsec1 --verify --insecure --id-attr:Id http://www.portalfiscal.inf.br/nfe:infNFe '" +
                              arquivo + "'"),
                      0);
        }
    }
};

}  // namespace quarv::teste

/*
 * Prints, previews, exports as PDF and e-mails the service note kept in the database, through one
 * NFS-e component, one printout and one mail component that the operations share. The constructor
 * fills them from the company's settings, and the settings come before the issuer's data because
 * the latter reads the city code set by the former. An operation then fetches the note's XML,
 * loads it into the emptied note list, sets the printout's template and cancelled mark, and lets
 * the list print or mail itself. Since that state stays between calls, an operation sets the flags
 * it depends on, and some put back what they changed when they end.
 */
#include "fiscal/nfse/printouts/ImpressaoDANFSEDados.h"

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/mailmerge/MalaDireta.h"
#include "fiscal/nfe/CertificadoEmpresa.h"
#include "fiscal/nfse/ConfiguracaoNFSe.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/printouts/ImpressaoComum.h"
#include "platform/os/Folders.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/db/IBQuery.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"
#include "registers/CidadesDados.h"

namespace quarv {

// A private folder (owner only) holding the note's XML, removed with the
// operation.
struct TImpressaoDANFSE::TArquivoTemporario {
    std::string pasta, arquivo;
    ~TArquivoTemporario() {
        // An empty path means CarregarNota returned before it made a folder, so there is nothing
        // to delete.
        if (!pasta.empty()) rtl::DeleteTree(pasta);
    }
};

// The settings of the database given to the constructor, or the shared Parametros() when it was
// given none.
TParametros& TImpressaoDANFSE::P() { return FParametros ? *FParametros : Parametros(); }

TImpressaoDANFSE::TImpressaoDANFSE(db::TIBDatabase* banco) : FBanco(banco) {
    if (banco) FParametros = std::make_unique<TParametros>(banco);
    Modelo = PastaAplicacao() + "Report/DANFSE.fr3";
    auto& geral = NFSe.Configuracoes().Geral();
    geral.SetFormatoAlerta("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    NFSe.Configuracoes().WebServices().SetUF("SP");
    NFSe.Configuracoes().WebServices().AguardarConsultaRet = 0;
    DANFSE_FR.Sistema = LinhaRodapeEmail;
    DANFSE_FR.SetREZoNFSe(&NFSe);
    // Starting values only: EnviarEmail hands Mail to ConfigurarMail before it sends.
    Mail.Host = "127.0.0.1";
    Mail.Port = 25;
    Mail.SetSSL = Mail.SetTLS = false;
    // The order matters: CarregarDadosEmitente copies the city code that CarregarConfiguracoes
    // stores, and the latter raises when there is none, so no half-configured object is ever
    // handed out.
    CarregarConfiguracoes();
    CarregarDadosEmitente();
}

// Mail and DANFSE_FR are declared after NFSe, so they are destroyed before it. Detaching them here
// keeps NFSe from holding pointers to dead objects while it is destroyed itself.
TImpressaoDANFSE::~TImpressaoDANFSE() {
    NFSe.SetDANFSE(nullptr);
    NFSe.SetMAIL(nullptr);
}

void TImpressaoDANFSE::CarregarConfiguracoes() {
    TParametros& p = P();
    nfse::TConfiguracoesNFSe& cfg = NFSe.Configuracoes();
    NFSe.SetMAIL(&Mail);
    ConfigurarCertificadoEmpresa(cfg, p);
    cfg.WebServices().Ambiente = taProducao;
    cfg.WebServices().SetSSLType(TipoSSLDaLista(p.GetSSLType()));
    cfg.WebServices().QuebradeLinha = ";";
    cfg.Certificados().SetNumeroSerie(p.GetNumeroSerieCertificado());

    nfse::TArquivosConfNFSe& arq = cfg.Arquivos();
    arq.Salvar = p.GetSalvarNFSe();
    arq.SetSepararPorMes(p.GetPastaMensalNFSe());
    arq.SepararPorCNPJ = p.GetSepararCNPJNFSe();
    arq.EmissaoPathNFSe = true;
    arq.AdicionarLiteral = true;
    // Configured paths may hold a placeholder such as the "{app}" in the logo folder's default
    // below, so each passes through ExpandirCaminho before it is used.
    arq.PathNFSe = CaminhoLocal(ExpandirCaminho(p.GetPathNFSe()));
    arq.PathCan = CaminhoLocal(ExpandirCaminho(p.GetPathCanNFSe()));
    arq.PathRPS = CaminhoLocal(ExpandirCaminho(p.GetPathRPSNFSe()));
    arq.PathGer = CaminhoLocal(ExpandirCaminho(p.GetPathGerNFSe()));
    arq.SetPathSalvar(CaminhoLocal(ExpandirCaminho(p.GetPathSalvarNFSe())));
    arq.SetPathSchemas(CaminhoLocal(ExpandirCaminho(p.GetPathSchemasNFSe())));

    nfse::TGeralConfNFSe& geral = cfg.Geral();
    geral.Salvar = true;
    geral.Emitente.CNPJ = rtl::CaracteresCPFCNPJ(p.GetCNPJCPF());
    geral.Emitente.InscMun = p.GetInscricaoMunicipal();
    geral.Emitente.RazSocial = p.GetRazaoSocial();
    geral.CNPJPrefeitura = rtl::SomenteNumeros(p.GetNFSeCNPJPrefeitura());
    geral.Emitente.WSUser = p.GetNFSeUsuario();
    geral.Emitente.WSSenha = p.GetNFSeSenha();
    geral.Emitente.WSChaveAcesso = p.GetNFSeChaveDigital();
    // The city's IBGE code picks the provider, in the city table the
    // issuing reads too.
    UsarTabelaCidadesNFSe(NFSe, FBanco);
    // A missing or non-numeric code becomes 0 and raises on the next line: "3550308" gives
    // 3550308, "" gives 0.
    const int codigo = rtl::StrToIntDef(IBGEPaisPorNome(p.GetCidade(), p.GetUF(), FBanco), 0);
    if (codigo <= 0) throw rtl::Exception("A cidade da empresa não tem código IBGE");
    geral.SetCodigoMunicipio(codigo);

    DANFSE_FR.MostraPreview = DANFSE_FR.MostraSetup = DANFSE_FR.MostraStatus = true;
    // The numbers as the city gave them ("900001", not "0000.00000900001").
    DANFSE_FR.FormatarNumeroDocumentoNFSe = false;
    DANFSE_FR.Prestador.Logo = CaminhoLocal(p.GetPathLogomarca());
    const std::string logos = rtl::IncludeTrailingPathDelimiter(
        CaminhoLocal(ExpandirCaminho(LerTextoConfiguracao("nfse.path_logos", "{app}\\Logos\\", FBanco))));
    // The first file found wins, so for city 3550308 the name 3550308.jpg is tried before
    // 3550308.bmp, and the JPEG is used when both exist.
    for (const char* ext : {".jpg", ".bmp"}) {
        const std::string arquivo = logos + std::to_string(codigo) + ext;
        if (rtl::FileExists(arquivo)) {
            DANFSE_FR.Logo = arquivo;
            break;
        }
    }
    DANFSE_FR.ExpandeLogoMarca = p.GetExpandirLogomarca();
    DANFSE_FR.ImprimeCanhoto = LerConfiguracaoBool("nfse.imprimir_canhoto", true, true, FBanco);
    // The name can be set for each city under its own key, such as "nfse.nome_prefeitura.3550308".
    // Without that key the heading is built from the company's city name.
    DANFSE_FR.Prefeitura = LerTextoConfiguracao("nfse.nome_prefeitura." + std::to_string(codigo),
                                    "Prefeitura Municipal de " + p.GetCidade(), FBanco);
    DANFSE_FR.CNPJPrefeitura = FormatarCPFCNPJ(p.GetNFSeCNPJPrefeitura());
    FSalvarPDF = p.GetSalvarPDFNFSe();
    // This is the folder GerarPDF falls back on, and the one it puts back after writing elsewhere.
    DANFSE_FR.SetPathPDF(CaminhoLocal(ExpandirCaminho(p.GetPathPDFNFSe())));
    DANFSE_FR.MargemSuperior = DANFSE_FR.MargemInferior = DANFSE_FR.MargemEsquerda = DANFSE_FR.MargemDireita = 0;
}

void TImpressaoDANFSE::CarregarDadosEmitente() {
    TParametros& p = P();
    nfse::TEmitenteConfNFSe& e = NFSe.Configuracoes().Geral().Emitente;
    e.CNPJ = rtl::CaracteresCPFCNPJ(p.GetCNPJCPF());
    e.InscMun = p.GetInscricaoMunicipal();
    e.RazSocial = p.GetRazaoSocial();
    nfse::TDadosEmitente& d = e.DadosEmitente;
    d.NomeFantasia = p.GetNome();
    d.InscricaoEstadual = p.GetInscricaoEstadual();
    d.Endereco = p.GetLogradouro();
    d.Numero = p.GetNumero();
    d.CEP = p.GetCEP();
    d.Bairro = p.GetBairro();
    d.Complemento = p.GetComplemento();
    d.Municipio = p.GetCidade();
    d.UF = p.GetUF();
    // Relies on SetCodigoMunicipio having run in CarregarConfiguracoes.
    d.CodigoMunicipio = std::to_string(NFSe.Configuracoes().Geral().CodigoMunicipio());
    d.Telefone = p.GetTelefone();
    d.Email = p.GetEmail();
}

// A note whose REPOSITORIO_ID is null matches no row, because in SQL a comparison with null is
// never true. It gives an empty string, just like a missing note or a null XML, and callers need
// to test only for that.
std::string TImpressaoDANFSE::LerXMLNota(int IDNotaFiscal) {
    db::TIBQuery q;
    CriarTransacaoBD(q, FBanco);
    q.SQL().SetText(
        "select ARQUIVO_XML from REPOSITORIO_XML where ID = (select REPOSITORIO_ID from NOTASFISCAIS where "
        "ID_NOTAFISCAL = :ID_NOTAFISCAL)");
    q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(IDNotaFiscal);
    q.Open();
    return q.Eof() || q.Fields()[0]->IsNull() ? std::string() : xml::TextoXmlEmUtf8(q.Fields()[0]->AsString());
}

// A missing note or a null SITUACAO counts as 0. The callers compare with 1 alone, so such a note
// prints without the cancelled mark.
int TImpressaoDANFSE::LerSituacao(int IDNotaFiscal) {
    db::TIBQuery q;
    CriarTransacaoBD(q, FBanco);
    q.SQL().SetText("select SITUACAO from NOTASFISCAIS where ID_NOTAFISCAL = :ID_NOTAFISCAL");
    q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(IDNotaFiscal);
    q.Open();
    return q.Eof() || q.Fields()[0]->IsNull() ? 0 : q.Fields()[0]->AsInteger();
}

// The note's XML written to a private folder and loaded from there; false
// (nothing loaded) when the repository holds none.
bool TImpressaoDANFSE::CarregarNota(int IDNotaFiscal, TArquivoTemporario& arquivo) {
    const std::string xml = LerXMLNota(IDNotaFiscal);
    // XML made only of blanks counts as none, and returns before any folder is made.
    if (rtl::Trim(xml).empty()) return false;
    // The folder goes into the caller's object before anything is written, so the object's
    // destructor removes it even if writing or loading throws. The caller must keep that object
    // alive while it prints.
    arquivo.pasta = os::PrivateTempFolder("danfse");
    arquivo.arquivo = rtl::IncludeTrailingPathDelimiter(arquivo.pasta) + "nota-nfse.xml";
    rtl::WriteFileBytes(arquivo.arquivo, xml);
    // The list is shared by the operations. Without this the previous note would be printed again,
    // and CompletarItens, which takes index 0, would fill the wrong one.
    NFSe.NotasFiscais().Clear();
    NFSe.NotasFiscais().LoadFromFile(arquivo.arquivo);
    if (NFSe.NotasFiscais().Count() == 0) return false;
    CompletarItens(IDNotaFiscal);
    return true;
}

// Most layouts' NFS-e carries the description of the services, not the
// note's items: those the city's document does not list are the note's own
// service rows, from which its description was made.
void TImpressaoDANFSE::CompletarItens(int IDNotaFiscal) {
    // Needs a loaded note: both callers check Count() first.
    nfse::TNFSe& n = NFSe.NotasFiscais()[0].NFSe();
    // Items that came in the XML win; rows are added only to a note that has none, so nothing is
    // listed twice.
    if (n.Servico.ItemServico.Count() > 0 || !FBanco) return;
    db::TIBQuery q;
    CriarTransacaoBD(q, FBanco);
    q.SQL().SetText(
        "select COD_ITEM, DESCRICAO, INFORMACOES_ADICIONAIS, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, ISS, "
        "VALOR_DESCONTO from SERVICOS_NOTAFISCAL where ID_NOTAFISCAL = :ID_NOTAFISCAL order by ITEM");
    q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(IDNotaFiscal);
    for (q.Open(); !q.Eof(); q.Next()) {
        nfse::TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        const std::string codigo = rtl::Trim(q.FieldByName("COD_ITEM")->AsString());
        const std::string info = rtl::Trim(q.FieldByName("INFORMACOES_ADICIONAIS")->AsString());
        // Code "12", description "Consultoria" and information "Março" give "[12] Consultoria", a
        // line break, then "Março". A blank code drops the brackets and blank information drops
        // the line break.
        i.Descricao = (codigo.empty() ? "" : "[" + codigo + "] ") + rtl::Trim(q.FieldByName("DESCRICAO")->AsString()) +
                      (info.empty() ? "" : "\n" + info);
        i.Quantidade = q.FieldByName("QUANTIDADE")->AsFloat();
        i.ValorUnitario = q.FieldByName("VALOR_UNITARIO")->AsCurrency();
        i.ValorTotal = q.FieldByName("VALOR_TOTAL")->AsCurrency();
        i.Aliquota = q.FieldByName("ISS")->AsFloat();
        i.DescontoIncondicionado = q.FieldByName("VALOR_DESCONTO")->AsCurrency();
    }
}

// Prints a stored note, or shows its preview, and does nothing when the note has no XML. The
// component's previous printout is selected again at the end.
void TImpressaoDANFSE::Imprimir(int IDNotaFiscal, bool MostrarPreview) {
    nfse::TREZoNFSeXDANFSeClass* anterior = NFSe.DANFSE();
    // Set up before the early return and before anything that may throw, so the previous printout
    // comes back on every path.
    TRestaurar r([&] { NFSe.SetDANFSE(anterior); });
    TArquivoTemporario temporario;
    const int situacao = LerSituacao(IDNotaFiscal);
    if (!CarregarNota(IDNotaFiscal, temporario)) return;
    DANFSE_FR.FastFile = Modelo;
    NFSe.SetDANFSE(&DANFSE_FR);
    // The mark follows the note's row in the database, not the status inside the XML.
    DANFSE_FR.Cancelada = situacao == 1;
    DANFSE_FR.MostraPreview = MostrarPreview;
    DANFSE_FR.MostraStatus = false;
    // The PDF comes before the print or preview, and whatever MostrarPreview says.
    if (FSalvarPDF) NFSe.NotasFiscais().ImprimirPDF();
    NFSe.NotasFiscais().Imprimir();
}

// Always a preview and never a PDF file. Unlike Imprimir, it leaves DANFSE_FR selected in the
// component.
void TImpressaoDANFSE::Visualizar(int IDNotaFiscal) {
    TArquivoTemporario temporario;
    const int situacao = LerSituacao(IDNotaFiscal);
    if (!CarregarNota(IDNotaFiscal, temporario)) return;
    DANFSE_FR.FastFile = Modelo;
    DANFSE_FR.TipoDANFSE = nfse::tpPadrao;
    NFSe.SetDANFSE(&DANFSE_FR);
    DANFSE_FR.Cancelada = situacao == 1;
    DANFSE_FR.MostraPreview = true;
    NFSe.NotasFiscais().Imprimir();
}

// Works from the caller's XML and situation alone: it reads no note from the database and needs no
// temporary folder.
void TImpressaoDANFSE::GerarPDF(const std::string& XML, int Situacao, const std::string& Pasta) {
    nfse::TREZoNFSeXDANFSeClass* anterior = NFSe.DANFSE();
    const std::string pasta = DANFSE_FR.PathPDF();
    // Callers may pass a folder for one export, so the configured one must return even when the
    // export throws, or later PDFs would go to the wrong place. MostraStatus is set to true
    // whatever it was before.
    TRestaurar r([&] {
        NFSe.SetDANFSE(anterior);
        DANFSE_FR.SetPathPDF(pasta);
        DANFSE_FR.MostraStatus = true;
    });
    NFSe.SetDANFSE(&DANFSE_FR);
    DANFSE_FR.MostraStatus = false;
    NFSe.NotasFiscais().Clear();
    NFSe.NotasFiscais().LoadFromStream(XML);
    if (!Pasta.empty()) DANFSE_FR.SetPathPDF(Pasta);
    DANFSE_FR.FastFile = Modelo;
    DANFSE_FR.TipoDANFSE = nfse::tpPadrao;
    DANFSE_FR.Cancelada = Situacao == 1;
    DANFSE_FR.MostraPreview = false;
    NFSe.NotasFiscais().ImprimirPDF();
}

std::string MascararChaveDigital(const std::string& xml, const std::string& chave) {
    // With an empty key the searched text would be an empty element, and every empty ChaveDigital
    // would be filled with asterisks.
    if (chave.empty()) return xml;
    // The tags are part of the searched text, so an element holding another key stays as it is.
    // The 32 asterisks do not depend on the key, so its length does not show either.
    const std::string de = "<ChaveDigital>" + chave + "</ChaveDigital>";
    return rtl::StringReplace(xml, de, "<ChaveDigital>" + std::string(32, '*') + "</ChaveDigital>",
                              rtl::rfReplaceAll);
}

bool TImpressaoDANFSE::EnviarEmail(int IDNotaFiscal, const std::string& EMail, const rtl::TStringList& Anexos,
                                   const rtl::TStringList& CC) {
    // Addresses are checked before any query, question or change to the loaded note.
    ExigirEnderecosEmail(EMail, CC);
    TParametros& p = P();
    std::string xml = LerXMLNota(IDNotaFiscal);
    if (rtl::Trim(xml).empty()) return false;
    // Masking comes before loading, so the component only ever holds the masked text.
    if (NFSe.Configuracoes().Geral().Provedor == nfse::proAgili)
        xml = MascararChaveDigital(xml, p.GetNFSeChaveDigital());

    // The whole row is read and kept open because the markers in the subject and body are filled
    // from it further down, as is the cancelled mark.
    db::TIBQuery linha;
    CriarTransacaoBD(linha, FBanco);
    linha.SQL().SetText("select * from NOTASFISCAIS where ID_NOTAFISCAL = :ID_NOTAFISCAL");
    linha.ParamByName("ID_NOTAFISCAL")->SetAsInteger(IDNotaFiscal);
    linha.Open();
    NFSe.NotasFiscais().Clear();
    NFSe.NotasFiscais().LoadFromString(xml);
    if (NFSe.NotasFiscais().Count() == 0) return false;
    CompletarItens(IDNotaFiscal);
    DANFSE_FR.FastFile = Modelo;
    DANFSE_FR.TipoDANFSE = nfse::tpPadrao;
    NFSe.SetDANFSE(&DANFSE_FR);
    DANFSE_FR.Cancelada = !linha.Eof() && linha.FieldByName("SITUACAO")->AsInteger() == 1;

    std::string senha;
    // Asked only once the note is known to load, so a note without XML brings up no question. The
    // password it obtains goes to ConfigurarMail.
    if (!ConfirmarEnvioEmail(p, EMail, CC, senha)) return false;

    std::string assunto = SubstituirMarcadores(p.GetTituloEmailNFSe(), &linha);
    rtl::TStringList corpo;
    corpo.SetText(SubstituirMarcadores(p.GetCorpoEmailNFSe(), &linha));

    rtl::TStringList responder;
    ConfigurarMail(Mail, p, senha, FBanco, responder);

    const bool canhoto = DANFSE_FR.ImprimeCanhoto;
    // The mailed PDF has its own setting for the stub, false by default, while the printed one
    // defaults to true. The printed setting comes back even if sending throws.
    TRestaurar volta([&] { DANFSE_FR.ImprimeCanhoto = canhoto; });
    DANFSE_FR.ImprimeCanhoto = LerConfiguracaoBool("nfse.imprimir_canhoto_email", false, true, FBanco);
    NFSe.NotasFiscais()[0].EnviarEmail(EMail, assunto, corpo, p.GetAnexarPDFEmailNFSe(), &CC, &Anexos, &responder);
    return true;
}

namespace {
std::unique_ptr<TImpressaoDANFSE> gImpressao;
}

TImpressaoDANFSE& ImpressaoDANFSE() {
    // If the constructor raises, gImpressao stays empty and the next call tries again.
    if (!gImpressao) gImpressao = std::make_unique<TImpressaoDANFSE>();
    return *gImpressao;
}

// References obtained earlier become invalid. The next ImpressaoDANFSE() builds a new object,
// which reads the settings again.
void LiberarImpressaoDANFSE() { gImpressao.reset(); }

}  // namespace quarv

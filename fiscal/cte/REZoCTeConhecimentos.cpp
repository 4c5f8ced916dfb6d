#include "fiscal/cte/REZoCTeConhecimentos.h"

#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeDACTEClass.h"
#include "fiscal/cte/pcteCTeR.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnLeitor.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace quarv::cte {

namespace {

bool TemAssinatura(std::string_view xml) { return rtl::LowerCase(xml).find("<signature") != std::string::npos; }

// The document element of the configured model.
std::string ElementoModelo(TModeloCTe m) {
    switch (m) {
    case moGTVe: return "GTVe";
    case moCTeOS: return "CTeOS";
    case moCTeSimp: return "CTeSimp";
    default: return "CTe";
    }
}

// The text between "<infModal" and "</infModal>", trimmed.
std::string TrechoModal(std::string_view xml) {
    const size_t a = xml.find("<infModal");
    const size_t b = xml.find("</infModal>");
    if (a == std::string_view::npos || b == std::string_view::npos || b < a) return {};
    return rtl::Trim(xml.substr(a, b - a));
}

}  // namespace

Conhecimento::Conhecimento(TREZoCTe& componente)
    : FComponente(componente), FCTe(std::make_unique<TCTe>()), FCTeW(std::make_unique<TCTeW>(*FCTe)),
      FCTeR(std::make_unique<TCTeR>(*FCTe)) {
    const TConfiguracoesCTe& c = componente.Configuracoes();
    TCTe& t = *FCTe;
    t.ide.tpCTe = tcNormal;
    t.ide.verProc = "REZoCTe";
    t.ide.indGlobalizado = isnNao;
    t.infCTeNorm.infCteSub.indAlteraToma = isnNao;
    t.ide.mod = c.Geral().ModeloDFCodigo();
    t.infCte.versao = VersaoCTeToDbl(c.Geral().VersaoDF());
    t.ide.tpAmb = c.WebServices().Ambiente;
    t.ide.tpEmis = c.Geral().FormaEmissao;
    if (componente.DACTE()) t.ide.tpImp = componente.DACTE()->TipoDACTE;
}

Conhecimento::~Conhecimento() = default;

void Conhecimento::SetXMLOriginal(std::string_view xml) {
    FXMLOriginal = ComDeclaracaoUTF8(xml);
    if (TemAssinatura(FXMLOriginal))
        FXMLAssinado = FXMLOriginal;
    else
        FXMLAssinado.clear();
}

const std::string& Conhecimento::XMLAssinado() {
    if (FXMLAssinado.empty()) Assinar();
    return FXMLAssinado;
}

std::string Conhecimento::NumID() const { return rtl::Trim(rtl::SomenteNumeros(FCTe->infCte.Id)); }
bool Conhecimento::Confirmado() const { return TREZoCTe::CstatConfirmada(cStat()); }
bool Conhecimento::Processado() const { return TREZoCTe::CstatProcessado(cStat()); }

std::string Conhecimento::GerarXML() {
    const std::string idAnterior = FCTe->infCte.Id;
    const TConfiguracoesCTe& c = FComponente.Configuracoes();
    ConfigurarOpcoesGerador(FCTeW->Gerador.Opcoes, c);
    FCTeW->Opcoes.NormatizarMunicipios = c.Arquivos().NormatizarMunicipios;
    FCTeW->Opcoes.PathArquivoMunicipios = c.Arquivos().PathArquivoMunicipios;
    FCTeW->IdCSRT = c.RespTec().IdCSRT;
    FCTeW->CSRT = c.RespTec().CSRT;
    FCTeW->GerarXml();
    SetXMLOriginal(FCTeW->Gerador.ArquivoFormatoXML());
    if (!FNomeArq.empty() && FCTe->infCte.Id != idAnterior)
        FNomeArq = CalcularNomeArquivoCompleto({}, rtl::ExtractFilePath(FNomeArq));
    FAlertas.clear();
    for (const auto& a : FCTeW->Gerador.ListaDeAlertas) FAlertas += a + "\r\n";
    return FXMLOriginal;
}

void Conhecimento::Assinar() {
    TDFeSSL& ssl = FComponente.SSL();
    // A before-signing hook takes the issuer's check upon itself.
    if (!FComponente.OnAntesDeAssinar) ssl.ValidarCNPJCertificado(FCTe->emit.CNPJ);
    const std::string xml = GerarXML();
    std::string assinado;
    try {
        assinado = ssl.Assinar(xml, ElementoModelo(FComponente.Configuracoes().Geral().ModeloDF()), "infCte");
    } catch (const EREZoDFeException& e) {
        throw EREZoCTeException(e.Message());
    }
    if (FComponente.OnAntesDeAssinar) FComponente.OnAntesDeAssinar(assinado);
    FXMLAssinado = assinado;
    FXMLOriginal = assinado;
    TLeitor l;
    l.SetArquivo(assinado);
    LerAssinatura(l, FCTe->Signature);
    FCTe->infCTeSupl.qrCodCTe =
        FComponente.GetURLQRCode(FCTe->ide.cUF, FCTe->ide.tpAmb, FCTe->ide.tpEmis, FCTe->infCte.Id, FCTe->infCte.versao);
    GerarXML();   // the signature comes from the model: the new text is the signed one
    const TArquivosConfCTe& a = FComponente.Configuracoes().Arquivos();
    if (a.Salvar && !a.SalvarApenasCTeProcessados)
        FComponente.Gravar(FNomeArq.empty() ? CalcularNomeArquivoCompleto() : FNomeArq, FXMLAssinado);
}

void Conhecimento::Validar() {
    const std::string& xml = FXMLAssinado.empty() ? FXMLOriginal : FXMLAssinado;
    bool ok = false;
    TModeloCTe modelo = StrToModeloCTe(ok, std::to_string(FCTe->ide.mod));
    if (FCTe->ide.tpCTe == tcCTeSimp || FCTe->ide.tpCTe == tcSubstCTeSimp) modelo = moCTeSimp;
    TServicoCTe layout = svRecepcao;
    std::string elemento = "CTe";
    if (modelo == moGTVe) {
        layout = svRecepcaoGTVe;
        elemento = "GTVe";
    } else if (modelo == moCTeOS) {
        layout = svRecepcaoOS;
        elemento = "CTeOS";
    } else if (modelo == moCTeSimp) {
        layout = svRecepcaoSimp;
        elemento = "CTeSimp";
    }
    const std::string linha = std::to_string(FCTe->ide.nCT) + "\r\n" + FAlertas;
    auto falhar = [&](const std::string& primeira, const std::string& detalhe) {
        FErroValidacao = primeira + linha;
        FErroValidacaoCompleto = FErroValidacao + "\r\n" + detalhe;
        throw EREZoCTeException(FComponente.Configuracoes().Geral().ExibirErroSchema ? FErroValidacaoCompleto
                                                                                     : FErroValidacao);
    };
    const TTipoCTe tipo = FCTe->ide.tpCTe;
    const bool comModal = (tipo == tcNormal || tipo == tcSubstituto || tipo == tcCTeSimp || tipo == tcSubstCTeSimp) &&
                          (FCTe->ide.mod == 57 || (FCTe->ide.mod == 67 && FCTe->ide.modal == mdRodoviario &&
                                                   FCTe->ide.tpServ != tsTranspValores));
    std::string detalhe;
    if (comModal) {
        std::string trecho = TrechoModal(xml);
        const TSchemaCTe sch = FComponente.IdentificaSchemaModal(xml);
        static constexpr std::pair<TSchemaCTe, std::string_view> nomes[] = {
            {schcteModalAereo, "aereo"},        {schcteModalAquaviario, "aquav"}, {schcteModalDutoviario, "duto"},
            {schcteModalFerroviario, "ferrov"}, {schcteModalRodoviario, "rodo"},  {schcteMultiModal, "multimodal"},
            {schcteModalRodoviarioOS, "rodoOS"}};
        std::string modal;
        for (const auto& [s, n] : nomes)
            if (s == sch) {
                const std::string abre = "<" + std::string(n);
                const std::string fecha = "</" + std::string(n) + ">";
                const size_t a = trecho.find(abre + ">") != std::string::npos ? trecho.find(abre + ">")
                                                                               : trecho.find(abre + " ");
                const size_t b = trecho.rfind(fecha);
                if (a != std::string::npos && b != std::string::npos) {
                    const size_t ini = trecho.find('>', a) + 1;
                    modal = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>" + abre + " xmlns=\"" +
                            std::string(NAME_SPACE_CTE) + "\">" + rtl::Trim(trecho.substr(ini, b - ini)) + fecha;
                }
            }
        if (modal.empty() ||
            !FComponente.SSL().Validar(modal, FComponente.GerarNomeArqSchemaModal(xml, FCTe->infCte.versao), detalhe))
            falhar("Falha na validação do Modal do Conhecimento: ", detalhe);
    }
    std::string documento = ObterGrupoXmlComNamespace(xml, elemento, NAME_SPACE_CTE);
    bool valido = false;
    if (documento.empty())
        detalhe = elemento + " não encontrada no XML";
    else
        valido = FComponente.SSL().Validar(documento, FComponente.GerarNomeArqSchema(layout, FCTe->infCte.versao),
                                           detalhe, FComponente.Configuracoes().Geral().ValidadorSchema());
    if (!valido) falhar("Falha na validação dos dados do Conhecimento: ", detalhe);
}

bool Conhecimento::LerXML(std::string_view xml) {
    SetXMLOriginal(xml);
    FCTeR->LerXml(rtl::StringReplace(FXMLOriginal, "\r\n", "", rtl::rfReplaceAll));
    return true;
}

std::string Conhecimento::CalcularNomeArquivo() const {
    const std::string id = NumID();
    if (id.empty()) throw EREZoCTeException("ID Inválido. Impossível Salvar XML");
    return id + "-cte.xml";
}

std::string Conhecimento::CalcularPathArquivo() const {
    TArquivosConfCTe& a = FComponente.Configuracoes().Arquivos();
    const rtl::TDateTime data = a.EmissaoPathCTe ? FCTe->ide.dhEmi : rtl::Now();
    return rtl::IncludeTrailingPathDelimiter(
        a.GetPathCTe(data, FCTe->emit.CNPJ, FCTe->emit.IE, FCTe->ide.serie, FCTe->ide.mod));
}

std::string Conhecimento::CalcularNomeArquivoCompleto(std::string_view nomeArquivo, std::string_view pasta) const {
    const std::string nome = nomeArquivo.empty() ? CalcularNomeArquivo() : std::string(nomeArquivo);
    if (!rtl::ExtractFilePath(nome).empty()) return nome;
    const std::string p = pasta.empty() ? CalcularPathArquivo() : rtl::IncludeTrailingPathDelimiter(pasta);
    return p + nome;
}

bool Conhecimento::GravarXML(std::string_view nomeArquivo, std::string_view pasta) {
    if (FXMLOriginal.empty()) GerarXML();
    FNomeArq = CalcularNomeArquivoCompleto(nomeArquivo, pasta);
    return FComponente.Gravar(FNomeArq, FXMLOriginal);
}

void Conhecimento::EnviarEmail(std::string_view sPara, std::string_view sAssunto, const rtl::TStringList& sMensagem,
                               bool enviaPDF, const rtl::TStringList* sCC, const rtl::TStringList* anexos,
                               const rtl::TStringList* sReplyTo) {
    if (!FComponente.MAIL()) throw EREZoCTeException("Componente REZoMail não associado");
    rtl::TStringList arquivos;
    if (anexos) arquivos.AddStrings(*anexos);
    if (FXMLOriginal.empty()) GerarXML();
    const std::string xml = FXMLOriginal;
    if (enviaPDF && FComponente.DACTE()) {
        FComponente.DACTE()->ImprimirDACTEPDF(FCTe.get());
        arquivos.Add(rtl::IncludeTrailingPathDelimiter(FComponente.DACTE()->PathPDF()) + NumID() + "-cte.pdf");
    }
    rtl::TStringList vazia;
    FComponente.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &arquivos, &xml, NumID() + "-cte.xml", sReplyTo,
                            &vazia);
}

// ---------------------------------------------------------------------------

Conhecimento& TConhecimentos::Add() { return *FItens.emplace_back(std::make_unique<Conhecimento>(FComponente)); }

void TConhecimentos::GerarCTe() {
    for (auto& c : FItens) c->GerarXML();
}

void TConhecimentos::Assinar() {
    for (auto& c : FItens) c->Assinar();
}

void TConhecimentos::Validar() {
    for (auto& c : FItens) c->Validar();
}

void TConhecimentos::Imprimir() { FComponente.DACTEObrigatorio().ImprimirDACTE(nullptr); }
void TConhecimentos::ImprimirPDF() { FComponente.DACTEObrigatorio().ImprimirDACTEPDF(nullptr); }

bool TConhecimentos::LoadFromString(std::string_view texto, bool gerarCTe) {
    // The kind of every document of the text: its first match.
    struct TTipo {
        std::string_view Fecho, Abertura, Proc, ProcAntigo;
    };
    static constexpr TTipo tipos[] = {{"</CTeOS>", "<CTeOS", "</cteOSProc>", "</procCTeOS>"},
                                      {"</GTVe>", "<GTVe", "</GTVeProc>", "</procGTVe>"},
                                      {"</CTeSimp>", "<CTeSimp", "</cteSimpProc>", "</procCTeSimp>"},
                                      {"</CTe>", "<CTe ", "</cteProc>", "</procCTe>"}};
    const TTipo* tipo = &tipos[3];
    for (const auto& k : tipos)
        if (texto.find(k.Fecho) != std::string_view::npos) {
            tipo = &k;
            break;
        }
    for (const std::string& documento : SepararDocumentos(texto, tipo->Fecho, tipo->Abertura, {tipo->Proc, tipo->ProcAntigo})) {
        Conhecimento& c = Add();
        c.LerXML(documento);
        if (gerarCTe) c.GerarXML();
    }
    return !FItens.empty();
}

bool TConhecimentos::LoadFromFile(const std::string& caminho, bool gerarCTe) {
    const std::string texto = rtl::ReadFileBytes(caminho);
    const size_t antes = FItens.size();
    const bool ok = LoadFromString(texto, gerarCTe);
    if (ok)
        for (size_t i = antes; i < FItens.size(); ++i) FItens[i]->SetNomeArq(caminho);
    return ok;
}

}  // namespace quarv::cte

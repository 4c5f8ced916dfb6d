#include "fiscal/nfse/REZoNFSeXProviderProprio.h"

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

void TREZoNFSeProviderProprio::Configuracao() {
    TREZoNFSeXProvider::Configuracao();
    FConfigGeral.Layout = loProprio;
}

std::string TREZoNFSeProviderProprio::AjustarQuebrasLinha(const std::string& texto, const std::string& substituto) {
    if (rtl::Trim(texto).empty()) return texto;
    std::string s = rtl::StringReplace(texto, "\r\n", "\n", rtl::rfReplaceAll);
    s = rtl::StringReplace(s, "\r", "\n", rtl::rfReplaceAll);
    if (substituto != "\n") s = rtl::StringReplace(s, "\n", substituto, rtl::rfReplaceAll);
    return s;
}

void TREZoNFSeProviderProprio::LerListaMensagens(const xml::TXmlNode&, TNFSeWebserviceResponse&, std::string_view,
                                                 std::string_view) {}

void TREZoNFSeProviderProprio::DefinirNameSpaces(const TDocElement& elemento, const std::string& comparar,
                                                 TNFSeParamsResponse& p) {
    const TNameSpaces ns = CalcularNameSpaces(elemento, comparar);
    p.NameSpace = ns.N;
    p.Prefixo = ns.P;
    p.Prefixo2 = ns.T;
}

bool TREZoNFSeProviderProprio::PrepararRps(TNotaFiscal& nota, bool assinar, const TNFSeParamsResponse& p,
                                           TNFSeWebserviceResponse& r) {
    nota.GerarXML();
    nota.XmlRps = AjustarQuebrasLinha(GarantirDeclaracaoUTF8(nota.XmlRps), "");
    if (assinar && !AssinarRps(nota, p.Prefixo2, r)) return false;
    SalvarXmlRps(nota);
    return true;
}

bool TREZoNFSeProviderProprio::PrepararLoteAssinado(TNFSeEmiteResponse& r,
                                                    const std::function<void(TNFSe&)>& assinarChave,
                                                    const std::function<void(TNotaFiscal&)>& juntar,
                                                    TPeriodoLote& periodo) {
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    const int n = notas.Count();
    if (n == 0) r.Erros.Adicionar(erros::NenhumRps);
    if (n > r.MaxRps)
        r.Erros.Adicionar("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                                      " RPS) excedido. Quantidade atual: " + std::to_string(n));
    if (!r.Erros.Empty()) return false;
    TNFSeParamsResponse p;
    p.Prefixo2 = FConfigMsgDados.PrefixoTS.empty() ? std::string() : FConfigMsgDados.PrefixoTS + ":";
    for (int i = 0; i < n; ++i) {
        TNotaFiscal& nota = notas[i];
        TNFSe& nfse = nota.NFSe();
        try {
            assinarChave(nfse);
        } catch (const std::exception& e) {
            r.Erros.Adicionar("X801", std::string("Erro ao Assinar: ") + e.what());
            return false;
        }
        if (!PrepararRps(nota, FConfigAssinar.Rps || FConfigAssinar.RpsGerarNFSe, p, r)) return false;
        if (i == 0 || nfse.DataEmissao < periodo.Inicio) periodo.Inicio = nfse.DataEmissao;
        if (i == 0 || nfse.DataEmissao > periodo.Fim) periodo.Fim = nfse.DataEmissao;
        juntar(nota);
    }
    return true;
}

void TREZoNFSeProviderProprio::MontarPedidoEmite(TNFSeEmiteResponse& r) {
    if (!ConferirLote(r)) return;
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    const int n = notas.Count();
    for (int i = 0; i < n; ++i)
        if (notas[i].NFSe().NumeroLote.empty()) notas[i].NFSe().NumeroLote = r.NumeroLote;

    const TConfigMsgDados& m = FConfigMsgDados;
    const TDocElement& lote = ElementoDoEnvio(r.ModoEnvio);
    TNFSeParamsResponse p;
    p.TagEnvio = lote.DocElemento;
    DefinirNameSpaces(lote, m.LoteRps.xmlns, p);
    const bool assinar = AssinarRpsDoEnvio(r.ModoEnvio);
    std::string lista;
    for (int i = 0; i < n; ++i) {
        if (!PrepararRps(notas[i], assinar, p, r)) return;
        lista += PrepararRpsLote(RemoverDeclaracaoXml(notas[i].XmlRps));
    }
    p.NameSpace2 = m.GerarNSLoteRps ? p.NameSpace : std::string();
    p.Versao = AtributoVersao();
    p.IdAttr = AtributoIdLote(r.NumeroLote);
    p.Xml = AjustarQuebrasLinha(lista, "");
    MontarMensagemEmite(r, p);
}

void TREZoNFSeProviderProprio::MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
    if (r.PedCanc.empty()) {
        r.Erros.Adicionar(erros::PedidoCancelamento);
        return;
    }
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    if (notas.Count() == 0) r.Erros.Adicionar(erros::NenhumRps);
    if (notas.Count() > 1)
        r.Erros.Adicionar("X003", "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: " +
                                      std::to_string(notas.Count()));
    if (!r.Erros.Empty()) return;
    const TDocElement& e = FConfigMsgDados.SubstituirNFSe;
    TNFSeParamsResponse p;
    DefinirNameSpaces(e, e.xmlns, p);
    if (!PrepararRps(notas[0], FConfigAssinar.RpsSubstituirNFSe, p, r)) return;
    p.Xml = PrepararRpsLote(RemoverDeclaracaoXml(notas[0].XmlRps));
    p.TagEnvio = e.DocElemento;
    if (!FConfigGeral.Identificador.empty())
        p.IdAttr = " " + FConfigGeral.Identificador + "=\"Sub_" +
                   rtl::SomenteNumeros(notas[0].NFSe().IdentificacaoRps.Numero) + "\"";
    MontarMensagemSubstituiNFSe(r, p);
}

void TREZoNFSeProviderProprio::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
    switch (r.InfConsultaNFSe->tpConsulta) {
        case tcPorNumero:
            r.Metodo = svConsultarNFSe;
            MontarPedidoConsultaNFSePorNumero(r);
            break;
        case tcPorFaixa:
        case tcPorPeriodo:
            r.Metodo = svConsultarNFSePorFaixa;
            MontarPedidoConsultaNFSePorFaixa(r);
            break;
        case tcServicoPrestado:
            r.Metodo = svConsultarNFSeServicoPrestado;
            MontarPedidoConsultaNFSeServicoPrestado(r);
            break;
        case tcServicoTomado:
            r.Metodo = svConsultarNFSeServicoTomado;
            MontarPedidoConsultaNFSeServicoTomado(r);
            break;
        case tcPorChave:
            r.Metodo = svConsultarNFSePorChave;
            MontarPedidoConsultaNFSePorChave(r);
            break;
        default:
            r.Metodo = svConsultarNFSe;
            r.Erros.Adicionar(erros::ServicoNaoImplementado);
            break;
    }
}

void TREZoNFSeProviderProprio::AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
    switch (r.InfConsultaNFSe->tpConsulta) {
        case tcPorNumero:
        case tcPorFaixa:
        case tcPorPeriodo:
        case tcServicoPrestado:
        case tcServicoTomado: TREZoNFSeXProvider::AssinarPedidoConsultaNFSe(r); break;
        case tcPorChave: AssinarPedidoConsultaNFSePorChave(r); break;
        default: r.Erros.Adicionar(erros::ServicoNaoImplementado); break;
    }
}

void TREZoNFSeProviderProprio::AssinarPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) {
    AssinarPedido(r, FConfigAssinar.ConsultarNFSePorChave, FConfigMsgDados.ConsultarNFSePorChave);
}

void TREZoNFSeProviderProprio::LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
    switch (r.InfConsultaNFSe->tpConsulta) {
        case tcPorNumero: LerRespostaConsultaNFSePorNumero(r); break;
        case tcPorFaixa:
        case tcPorPeriodo: LerRespostaConsultaNFSePorFaixa(r); break;
        case tcServicoPrestado: LerRespostaConsultaNFSeServicoPrestado(r); break;
        case tcServicoTomado: LerRespostaConsultaNFSeServicoTomado(r); break;
        case tcPorChave: LerRespostaConsultaNFSePorChave(r); break;
        default: break;
    }
}

}  // namespace quarv::nfse

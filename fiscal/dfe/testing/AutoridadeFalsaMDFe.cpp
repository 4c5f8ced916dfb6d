#include "fiscal/dfe/testing/AutoridadeFalsaMDFe.h"

#include <cstdio>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>

#include "platform/net/testing/TestServer.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Compress.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Schema.h"
#include "platform/xml/Signature.h"
#include "platform/xml/Xml.h"

namespace quarv::teste {

namespace {

const std::string NSMDFe = "http://www.portalfiscal.inf.br/mdfe";

struct TServicoMDFe {
    const char* Nome;
    const char* Operacao;
    const char* Resultado;
    const char* SchemaPedido;
    const char* SchemaResposta;
    bool Zipado;
};

constexpr TServicoMDFe servicosMDFe[] = {
    {"MDFeStatusServico", "mdfeStatusServicoMDF", "mdfeStatusServicoMDFResult", "consStatServMDFe_v3.00.xsd",
     "retConsStatServMDFe_v3.00.xsd", false},
    {"MDFeRecepcaoSinc", "mdfeRecepcao", "mdfeRecepcaoResult", "mdfe_v3.00.xsd", "retMDFe_v3.00.xsd", true},
    {"MDFeConsulta", "mdfeConsultaMDF", "mdfeConsultaMDFResult", "consSitMDFe_v3.00.xsd", "retConsSitMDFe_v3.00.xsd",
     false},
    {"MDFeRecepcaoEvento", "mdfeRecepcaoEvento", "mdfeRecepcaoEventoResult", "eventoMDFe_v3.00.xsd",
     "retEventoMDFe_v3.00.xsd", false},
    {"MDFeConsNaoEnc", "mdfeConsNaoEnc", "mdfeConsNaoEncResult", "consMDFeNaoEnc_v3.00.xsd",
     "retConsMDFeNaoEnc_v3.00.xsd", false},
};

// The service of a path's last part.
const TServicoMDFe* ServicoMDFe(std::string_view caminho) {
    const std::string_view ultimo = caminho.substr(caminho.rfind('/') + 1);
    for (const auto& s : servicosMDFe)
        if (ultimo == s.Nome) return &s;
    return nullptr;
}

std::string AgoraMDFe() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char b[40];
    std::strftime(b, sizeof b, "%Y-%m-%dT%H:%M:%S-03:00", &tm);
    return b;
}

std::string DigitosMDFe(size_t n, long long v) {
    char b[40];
    std::snprintf(b, sizeof b, "%0*lld", static_cast<int>(n), v);
    return b;
}

std::string CampoMDFe(const xml::TXmlNode& n, std::string_view nome) { return rtl::Trim(n.ChildText(nome)); }

// The detail groups of the events and their schemas.
const std::map<std::string, std::pair<std::string, std::string>> Detalhes = {
    {"110111", {"evCancMDFe", "evCancMDFe_v3.00.xsd"}},
    {"110112", {"evEncMDFe", "evEncMDFe_v3.00.xsd"}},
    {"110114", {"evIncCondutorMDFe", "evIncCondutorMDFe_v3.00.xsd"}},
    {"110115", {"evIncDFeMDFe", "evInclusaoDFeMDFe_v3.00.xsd"}},
    {"110116", {"evPagtoOperMDFe", "evPagtoOperMDFe_v3.00.xsd"}},
};

}  // namespace

struct TAutoridadeFalsaMDFe::Impl {
    std::string pastaSchemas;
    std::unique_ptr<net::teste::TServidorTeste> servidor;
    mutable std::mutex trava;
    std::deque<TPasso> roteiro;
    std::vector<std::string> erros;
    std::map<std::string, int> requisicoes;
    std::map<std::string, std::vector<std::string>> pedidos;
    long long proximoProtocolo = 941000000000001;
    struct TAutorizado {
        std::string nProt, protocolo, emitente, eventoFinal;
        bool cancelado = false, encerrado = false;
    };
    std::map<std::string, TAutorizado> autorizados;

    bool Valido(const std::string& texto, const std::string& schema, std::string& d) const {
        return xml::ValidarXml(texto, pastaSchemas + "/" + schema, d);
    }

    std::string Responder(const TServicoMDFe& s, const std::string& corpo, const TPasso& passo) {
        const std::string nome = s.Nome;
        const std::string cab = "<tpAmb>2</tpAmb>";
        if (nome == "MDFeStatusServico")
            return "<retConsStatServMDFe xmlns=\"" + NSMDFe + "\" versao=\"3.00\">" + cab +
                   "<verAplic>RS-MDFe-FALSA</verAplic><cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo>"
                   "<cUF>43</cUF><dhRecbto>" + AgoraMDFe() + "</dhRecbto><tMed>1</tMed></retConsStatServMDFe>";
        if (nome == "MDFeRecepcaoSinc") {
            const auto doc = xml::TXmlDocument::Parse(corpo);
            const auto inf = doc.Root().Child("infMDFe");
            const std::string chave = inf.Attribute("Id").substr(4);
            const auto v = xml::VerificarAssinaturaXml(corpo);
            if (!v.Valida) erros.push_back("assinatura do MDF-e: " + v.Erro);
            std::string r = "<retMDFe xmlns=\"" + NSMDFe + "\" versao=\"3.00\">" + cab +
                            "<cUF>35</cUF><verAplic>RS-MDFe-FALSA</verAplic>";
            int cStat = passo.cStat ? passo.cStat : 100;
            if (autorizados.count(chave)) cStat = 204;
            if (cStat != 100)
                return r + "<cStat>" + std::to_string(cStat) + "</cStat><xMotivo>Rejeicao: codigo " +
                       std::to_string(cStat) + "</xMotivo></retMDFe>";
            const std::string nProt = DigitosMDFe(15, proximoProtocolo++);
            const std::string digVal = rtl::Trim(doc.Root().Child("Signature").Child("SignedInfo").Child("Reference").ChildText("DigestValue"));
            const std::string prot = "<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>RS-MDFe-FALSA</verAplic><chMDFe>" +
                                     chave + "</chMDFe><dhRecbto>" + AgoraMDFe() + "</dhRecbto><nProt>" + nProt +
                                     "</nProt><digVal>" + digVal +
                                     "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt></protMDFe>";
            autorizados[chave] = {nProt, prot, CampoMDFe(inf.Child("emit"), "CNPJ"), {}};
            return r + "<cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo>" + prot + "</retMDFe>";
        }
        if (nome == "MDFeConsulta") {
            const std::string chave = CampoMDFe(xml::TXmlDocument::Parse(corpo).Root(), "chMDFe");
            std::string r = "<retConsSitMDFe xmlns=\"" + NSMDFe + "\" versao=\"3.00\">" + cab + "<verAplic>RS-MDFe-FALSA</verAplic>";
            auto it = autorizados.find(chave);
            if (it == autorizados.end())
                return r + "<cStat>217</cStat><xMotivo>Rejeicao: MDF-e nao consta na base de dados da SEFAZ</xMotivo>"
                           "<cUF>35</cUF></retConsSitMDFe>";
            const auto& a = it->second;
            r += a.cancelado   ? "<cStat>101</cStat><xMotivo>Cancelamento de MDF-e homologado</xMotivo>"
                 : a.encerrado ? "<cStat>132</cStat><xMotivo>Encerramento de MDF-e homologado</xMotivo>"
                               : "<cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo>";
            r += "<cUF>35</cUF>" + a.protocolo;
            if (!a.eventoFinal.empty()) r += "<procEventoMDFe versao=\"3.00\">" + a.eventoFinal + "</procEventoMDFe>";
            return r + "</retConsSitMDFe>";
        }
        if (nome == "MDFeRecepcaoEvento") {
            const auto v = xml::VerificarAssinaturaXml(corpo);
            if (!v.Valida) erros.push_back("assinatura do evento: " + v.Erro);
            const auto doc = xml::TXmlDocument::Parse(corpo);
            const auto inf = doc.Root().Child("infEvento");
            const std::string chave = CampoMDFe(inf, "chMDFe"), tipo = CampoMDFe(inf, "tpEvento"), seq = CampoMDFe(inf, "nSeqEvento");
            // The detail against its own schema.
            auto det = Detalhes.find(tipo);
            if (det == Detalhes.end()) {
                erros.push_back("evento desconhecido: " + tipo);
            } else {
                const auto grupo = inf.Child("detEvento").Child(det->second.first);
                std::string d, texto = grupo ? grupo.OuterXml() : std::string();
                if (!texto.empty() && texto.find(" xmlns=") > texto.find('>'))
                    texto.insert(1 + det->second.first.size(), " xmlns=\"" + NSMDFe + "\"");
                if (texto.empty() || !Valido(texto, det->second.second, d)) erros.push_back("detalhe " + tipo + ": " + d + "\n" + texto);
            }
            std::string r = "<retEventoMDFe xmlns=\"" + NSMDFe + "\" versao=\"3.00\"><infEvento>" + cab +
                            "<verAplic>RS-MDFe-FALSA</verAplic><cOrgao>" + chave.substr(0, 2) + "</cOrgao>";
            auto it = autorizados.find(chave);
            if (it == autorizados.end() || passo.cStat)
                return r + "<cStat>" + std::to_string(passo.cStat ? passo.cStat : 217) +
                       "</cStat><xMotivo>Rejeicao: MDF-e inexistente</xMotivo><chMDFe>" + chave +
                       "</chMDFe></infEvento></retEventoMDFe>";
            const std::string nProt = DigitosMDFe(15, proximoProtocolo++);
            r += "<cStat>135</cStat><xMotivo>Evento registrado e vinculado a MDF-e</xMotivo><chMDFe>" + chave +
                 "</chMDFe><tpEvento>" + tipo + "</tpEvento><xEvento>Evento</xEvento><nSeqEvento>" + seq +
                 "</nSeqEvento><dhRegEvento>" + AgoraMDFe() + "</dhRegEvento><nProt>" + nProt +
                 "</nProt></infEvento></retEventoMDFe>";
            if (tipo == "110111" || tipo == "110112") {
                (tipo == "110111" ? it->second.cancelado : it->second.encerrado) = true;
                it->second.eventoFinal = "<procEventoMDFe xmlns=\"" + NSMDFe + "\" versao=\"3.00\">" +
                                         corpo.substr(corpo.find("<eventoMDFe")) + r + "</procEventoMDFe>";
            }
            return r;
        }
        if (nome == "MDFeConsNaoEnc") {
            const auto pedido = xml::TXmlDocument::Parse(corpo);
            const auto raiz = pedido.Root();
            std::string doc = CampoMDFe(raiz, "CNPJ");
            if (doc.empty()) doc = CampoMDFe(raiz, "CPF");
            std::string itens;
            for (const auto& [chave, a] : autorizados)
                if (a.emitente == doc && !a.cancelado && !a.encerrado)                if (a.emitente == doc && !a.cancelado && !a.encerrado)
                    itens += "<infMDFe><chMDFe>" + chave + "</chMDFe><nProt>" + a.nProt + "</nProt></infMDFe>";
            return "<retConsMDFeNaoEnc xmlns=\"" + NSMDFe + "\" versao=\"3.00\">" + cab +
                   "<verAplic>RS-MDFe-FALSA</verAplic>" +
                   (itens.empty() ? "<cStat>112</cStat><xMotivo>Nao existe MDF-e nao encerrado</xMotivo><cUF>35</cUF>"
                                  : "<cStat>111</cStat><xMotivo>Consulta com MDF-e nao encerrado</xMotivo><cUF>35</cUF>" +
                                        itens) +
                   "</retConsMDFeNaoEnc>";
        }
        return {};
    }

    net::teste::TRespostaTeste Atender(const net::teste::TRequisicaoTeste& q) {
        net::teste::TRespostaTeste resposta;
        resposta.ContentType = "application/soap+xml; charset=utf-8";
        const TServicoMDFe* s = ServicoMDFe(q.Caminho);
        std::lock_guard l(trava);
        if (!s) {
            erros.push_back("serviço desconhecido: " + q.Caminho);
            resposta.Status = 404;
            return resposta;
        }
        ++requisicoes[s->Nome];
        TPasso passo;
        for (auto it = roteiro.begin(); it != roteiro.end(); ++it)
            if (it->Servico.empty() || it->Servico == s->Nome) {
                passo = *it;
                roteiro.erase(it);
                break;
            }
        const std::string ns = NSMDFe + "/wsdl/" + s->Nome;
        std::string corpo;
        try {
            const auto doc = xml::TXmlDocument::Parse(q.Corpo);
            const std::string tipo = q.Cabecalho("Content-Type");
            if (tipo.find("application/soap+xml") == std::string::npos ||
                tipo.find("action=\"" + ns + "/" + s->Operacao + "\"") == std::string::npos)
                erros.push_back(std::string(s->Nome) + ": content type " + tipo);
            const auto cab = doc.Root().Child("Header").Child("mdfeCabecMsg");
            if (!cab || CampoMDFe(cab, "cUF").empty() || CampoMDFe(cab, "versaoDados") != "3.00")
                erros.push_back(std::string(s->Nome) + ": mdfeCabecMsg with cUF and versaoDados missing");
            const auto dados = doc.Root().Child("Body").Child("mdfeDadosMsg");
            if (!dados) throw std::runtime_error("no mdfeDadosMsg");
            if (dados.NamespaceURI() != ns) erros.push_back(std::string(s->Nome) + ": namespace " + dados.NamespaceURI());
            if (s->Zipado) {
                corpo = rtl::Inflate(rtl::Base64Decode(rtl::Trim(dados.Text())));
            } else {
                const auto msg = dados.FirstChild();
                const std::string fecho = "</" + msg.Name() + ">";
                const size_t a = q.Corpo.find("<" + msg.Name());
                const size_t b = q.Corpo.rfind(fecho);
                corpo = q.Corpo.substr(a, b + fecho.size() - a);
            }
        } catch (const std::exception& e) {
            erros.push_back(std::string(s->Nome) + ": request not readable: " + e.what());
            resposta.Status = 400;
            return resposta;
        }
        pedidos[s->Nome].push_back(corpo);
        std::string d;
        if (!Valido(corpo, s->SchemaPedido, d)) erros.push_back(std::string(s->Nome) + ": " + d);
        std::string retorno;
        try {
            retorno = Responder(*s, corpo, passo);
        } catch (const std::exception& e) {
            erros.push_back(std::string(s->Nome) + ": " + e.what());
        }
        if (!Valido(retorno, s->SchemaResposta, d)) erros.push_back(std::string(s->Nome) + " answer: " + d + "\n" + retorno);
        resposta.Corpo = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                         "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><" +
                         std::string(s->Resultado) + " xmlns=\"" + ns + "\">" + retorno + "</" + s->Resultado +
                         "></soap:Body></soap:Envelope>";
        return resposta;
    }
};

TAutoridadeFalsaMDFe::TAutoridadeFalsaMDFe(std::string pasta) : impl_(std::make_unique<Impl>()) {
    impl_->pastaSchemas = std::move(pasta);
    net::teste::TOpcoesServidorTeste o;
    o.ExigirCertificadoCliente = true;
    impl_->servidor = std::make_unique<net::teste::TServidorTeste>(o);
    impl_->servidor->Rota("POST", "*", [this](const net::teste::TRequisicaoTeste& q) { return impl_->Atender(q); });
}

TAutoridadeFalsaMDFe::~TAutoridadeFalsaMDFe() = default;

std::string TAutoridadeFalsaMDFe::Url(const std::string& caminho) const { return impl_->servidor->Url("/" + caminho); }

std::string TAutoridadeFalsaMDFe::IniServicos() const {
    static const char* ufs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    std::string r;
    for (const char* uf : ufs)
        for (const char* amb : {"P", "H"}) r += std::string("[MDFe_") + uf + "_" + amb + "]\nUsar=MDFe_SVRS_" + amb + "\n\n";
    for (const char* amb : {"P", "H"}) {
        const std::string secao = std::string("MDFe_SVRS_") + amb;
        const std::string p = secao + "/";
        r += "[" + secao + "]\n";
        r += "MDFeStatusServico_3.00=" + Url(p + "MDFeStatusServico") + "\n";
        r += "MDFeRecepcaoSinc_3.00=" + Url(p + "MDFeRecepcaoSinc") + "\n";
        r += "MDFeConsultaProtocolo_3.00=" + Url(p + "MDFeConsulta") + "\n";
        r += "RecepcaoEvento_3.00=" + Url(p + "MDFeRecepcaoEvento") + "\n";
        r += "MDFeConsNaoEnc_3.00=" + Url(p + "MDFeConsNaoEnc") + "\n";
        r += "URL-QRCode=" + Url("qrcode") + "\n";
        r += "URL-ConsultaMDFe=" + Url("consulta") + "\n\n";
    }
    return r;
}

void TAutoridadeFalsaMDFe::Roteiro(TPasso passo) {
    std::lock_guard l(impl_->trava);
    impl_->roteiro.push_back(std::move(passo));
}

std::vector<std::string> TAutoridadeFalsaMDFe::Erros() const {
    std::lock_guard l(impl_->trava);
    return impl_->erros;
}

int TAutoridadeFalsaMDFe::Requisicoes(const std::string& servico) const {
    std::lock_guard l(impl_->trava);
    auto it = impl_->requisicoes.find(servico);
    return it == impl_->requisicoes.end() ? 0 : it->second;
}

std::vector<std::string> TAutoridadeFalsaMDFe::Pedidos(const std::string& servico) const {
    std::lock_guard l(impl_->trava);
    auto it = impl_->pedidos.find(servico);
    return it == impl_->pedidos.end() ? std::vector<std::string>{} : it->second;
}

std::string TAutoridadeFalsaMDFe::ProtocoloDe(const std::string& chave) const {
    std::lock_guard l(impl_->trava);
    auto it = impl_->autorizados.find(chave);
    return it == impl_->autorizados.end() ? std::string() : it->second.nProt;
}

}  // namespace quarv::teste

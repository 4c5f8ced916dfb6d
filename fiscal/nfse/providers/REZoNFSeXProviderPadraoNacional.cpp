#include "fiscal/nfse/providers/REZoNFSeXProviderPadraoNacional.h"

#include <cmath>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/providers/REZoNFSeXGravarXml_PadraoNacional.h"
#include "fiscal/nfse/providers/REZoNFSeXLerXml_PadraoNacional.h"
#include "fiscal/nfse/providers/REZoNFSeXWebservicePadraoNacional.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Compress.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"
#include "platform/xml/XmlElemento.h"

namespace quarv::nfse {

namespace {

// The national NFS-e namespace.
constexpr std::string_view NameSpaceNacional = "http://www.sped.fazenda.gov.br/nfse";

// ----- JSON members by name, without regard to case
bool MesmoNome(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

const json::TJSONValue* Membro(const json::TJSONObject& o, std::string_view nome) {
    for (int i = 0; i < o.Count(); ++i)
        if (MesmoNome(o[i].first, nome)) return &o[i].second;
    return nullptr;
}

std::string Texto(const json::TJSONObject& o, std::string_view nome) {
    const json::TJSONValue* v = Membro(o, nome);
    return v && !v->IsNull() ? v->AsString() : std::string();
}

const json::TJSONObject* Objeto(const json::TJSONObject& o, std::string_view nome) {
    const json::TJSONValue* v = Membro(o, nome);
    return v && v->IsObject() ? &v->AsObject() : nullptr;
}

// The objects of an array member, or the member itself when it is one.
std::vector<const json::TJSONObject*> Objetos(const json::TJSONObject& o, std::string_view nome) {
    std::vector<const json::TJSONObject*> r;
    const json::TJSONValue* v = Membro(o, nome);
    if (!v) return r;
    if (v->IsObject()) r.push_back(&v->AsObject());
    if (v->IsArray())
        for (const json::TJSONValue& x : v->AsArray())
            if (x.IsObject()) r.push_back(&x.AsObject());
    return r;
}

// dd-mm-yyyy (the municipal parameters' processing date).
rtl::TDateTime DataDMA(const std::string& t) {
    if (t.size() < 10) return 0;
    rtl::TDateTime d = 0;
    if (!rtl::TryEncodeDate(rtl::StrToIntDef(t.substr(6, 4), 0), rtl::StrToIntDef(t.substr(3, 2), 0),
                            rtl::StrToIntDef(t.substr(0, 2), 0), d))
        return 0;
    return d;
}

// yyyy-mm-dd written in the program's date format.
std::string DataLocal(const std::string& t) {
    const rtl::TDateTime d = std::trunc(TNFSeRClass::TextoParaDataHora(t));
    return d == 0 ? t : rtl::DateToStr(d);
}

std::string CodigoDoEvento(TTipoEventoNFSe t) {
    const std::string c = TipoEventoNFSeToStr(t);
    return c.empty() ? c : c.substr(1);
}

// The service code 2.2.2.3 joined with points.
std::string ServicoFormatado(const std::string& codigo) {
    const std::string d = rtl::SomenteNumeros(codigo);
    auto parte = [&](size_t a, size_t n) { return a < d.size() ? d.substr(a, n) : std::string(); };
    return parte(0, 2) + "." + parte(2, 2) + "." + parte(4, 2) + "." + parte(6, 3);
}

}  // namespace

// ---------------------------------------------------------------------------
// Configuration and factories

void TREZoNFSeProviderPadraoNacional::Configuracao() {
    TREZoNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.ModoEnvio = mdGerarNFSe;
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = 1;
    TServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarUnitario = s.ConsultarRps = s.EnviarEvento = s.ConsultarEvento = s.ConsultarDFe = true;
    s.ConsultarParam = s.ConsultarNfseChave = true;
    FConfigWebServices.VersaoDados = "1.00";
    FConfigWebServices.VersaoAtrib = "1.00";
    FConfigWebServices.AtribVersao = "versao";
    SetXmlNameSpace(NameSpaceNacional);
    FConfigMsgDados.XmlRps.InfElemento = "infDPS";
    FConfigMsgDados.XmlRps.DocElemento = "DPS";
    FConfigMsgDados.EnviarEvento.InfElemento = "infPedReg";
    FConfigMsgDados.EnviarEvento.DocElemento = "pedRegEvento";
    FConfigAssinar.RpsGerarNFSe = true;
    FConfigAssinar.EnviarEvento = true;
    SetSchemas("***");
    FConfigSchemas.GerarNFSe = "DPS_v1.00.xsd";
    FConfigSchemas.EnviarEvento = "pedRegEvento_v1.00.xsd";
}

std::unique_ptr<TNFSeWClass> TREZoNFSeProviderPadraoNacional::NovoEscritorXml(TNFSe& nfse) {
    return TNFSeWClass::Criar<TNFSeW_PadraoNacional>(*this, nfse);
}

std::unique_ptr<TNFSeRClass> TREZoNFSeProviderPadraoNacional::NovoLeitorXml(TNFSe& nfse) {
    return TNFSeRClass::Criar<TNFSeR_PadraoNacional>(*this, nfse);
}

std::unique_ptr<TREZoNFSeXWebservice> TREZoNFSeProviderPadraoNacional::NovoWebservice(TServicoNFSe servico) {
    const std::string base = GetURLServico(servico);
    if (base.empty()) throw EREZoDFeException(MensagemSemURL());
    return std::make_unique<TREZoNFSeXWebservicePadraoNacional>(FAOwner, "application/json", Metodo, base + Caminho,
                                                                servico);
}

std::string TREZoNFSeProviderPadraoNacional::Empacotar(std::string_view texto) {
    return rtl::Base64Encode(rtl::GzipCompress(RemoverQuebrasLinha(texto)));
}

std::string TREZoNFSeProviderPadraoNacional::Desempacotar(std::string_view texto) {
    return rtl::Inflate(rtl::Base64Decode(texto), rtl::TZFormat::Auto);
}

void TREZoNFSeProviderPadraoNacional::ValidarSchema(TNFSeWebserviceResponse& r, TServicoNFSe servico) {
    if (servico != svGerarNFSe && servico != svEnviarEvento) return;
    TREZoNFSeXProvider::ValidarSchema(r, servico);
    const bool emissao = servico == svGerarNFSe;
    r.ArquivoEnvio = std::string("{\"") + (emissao ? "dpsXmlGZipB64" : "pedidoRegistroEventoXmlGZipB64") + "\":\"" +
                     Empacotar(r.ArquivoEnvio) + "\"}";
    Caminho = emissao ? std::string("/nfse") : "/nfse/" + ChaveEvento + "/eventos";
    Metodo = "POST";
}

// ---------------------------------------------------------------------------
// Answers

void TREZoNFSeProviderPadraoNacional::LerMensagensRetorno(const json::TJSONObject& o, TNFSeWebserviceResponse& r,
                                                          std::string_view nomeErros) {
    auto ler = [&](std::string_view nome, TNFSeEventoCollection& lista) {
        for (const json::TJSONObject* m : Objetos(o, nome)) {
            const std::string codigo = Texto(*m, "Codigo");
            if (!codigo.empty()) lista.Adicionar(codigo, Texto(*m, "Descricao"), Texto(*m, "Complemento"));
        }
    };
    ler(nomeErros, r.Erros);
    if (!MesmoNome(nomeErros, "erro")) ler("erro", r.Erros);
    ler("Alertas", r.Alertas);
}

template <class F>
void TREZoNFSeProviderPadraoNacional::LerJson(TNFSeWebserviceResponse& r, F&& ler) {
    if (r.ArquivoRetorno.empty()) {
        r.Erros.Adicionar(erros::XmlVazio);
        return;
    }
    try {
        const json::TJSONValue v = json::ParseJSON(r.ArquivoRetorno);
        if (!v.IsObject()) throw json::EJSONError("JSON inválido: a resposta não é um objeto");
        const json::TJSONObject& o = v.AsObject();
        LerMensagensRetorno(o, r, "Erros");
        r.Sucesso = r.Erros.Empty();
        r.Data = TNFSeRClass::TextoParaDataHora(Texto(o, "dataHoraProcessamento"));
        ler(o);
    } catch (const std::exception& e) {
        r.Erros.AdicionarRespostaIlegivel(e.what());
    }
}

namespace {

// An identifier's characters after its prefix of letters ("NFS", "EVT").
std::string SemPrefixo(const std::string& id) {
    const size_t d = id.find_first_of("0123456789");
    return d == std::string::npos ? std::string() : rtl::Trim(id.substr(d));
}

// A number of the layout without its leading zeros.
std::string SemZerosAEsquerda(const std::string& n) {
    const std::string t = rtl::Trim(n);
    const size_t p = t.find_first_not_of('0');
    return p == std::string::npos ? std::string() : t.substr(p);
}

}  // namespace

void TREZoNFSeProviderPadraoNacional::CarregarNFSe(const std::string& xml, TNFSeWebserviceResponse& r,
                                                   const std::string& chave, bool emissao) {
    const xml::TXmlDocument d = xml::TXmlDocument::Parse(xml);
    const xml::TXmlNode raiz = d.Root();
    const xml::TXmlNode inf = raiz.Child("infNFSe");
    const xml::TXmlNode dps = inf.IsNull() ? xml::TXmlNode() : inf.Child("DPS");
    const xml::TXmlNode infDps = dps.IsNull() ? xml::TXmlNode() : dps.Child("infDPS");
    const xml::TXmlNode prest = infDps.IsNull() ? xml::TXmlNode() : infDps.Child("prest");
    // The NFS-e of the key the service named (or the one asked for).
    const std::string daNFSe = SemPrefixo(inf.IsNull() ? std::string() : inf.Attribute("Id"));
    if (!chave.empty() && daNFSe != chave) {
        r.Erros.Adicionar(std::string(erros::RespostaDeOutroDocumento.Codigo),
                          std::string(erros::RespostaDeOutroDocumento.Descricao) + "a NFS-e da resposta tem a chave " +
                              (daNFSe.empty() ? std::string("(nenhuma)") : daNFSe) + ", não a " + chave +
                              "; nada foi guardado.");
        return;
    }
    const std::string numero = TNFSeRClass::Texto(infDps, "nDPS"), serie = TNFSeRClass::Texto(infDps, "serie");
    std::string prestador = TNFSeRClass::Texto(prest, "CNPJ");
    if (prestador.empty()) prestador = TNFSeRClass::Texto(prest, "CPF");
    TNotaFiscal* nota = nullptr;
    // (an NFS-e without its DPS is refused by its layout's groups below)
    if (emissao && !infDps.IsNull()) {
        // The NFS-e of the DPS sent: its number, series and issuer.
        TNotasFiscais& notas = FAOwner->NotasFiscais();
        for (int i = 0; i < notas.Count() && !nota; ++i) {
            const TNFSe& n = notas[i].NFSe();
            if (SemZerosAEsquerda(n.IdentificacaoRps.Numero) == SemZerosAEsquerda(numero) &&
                SemZerosAEsquerda(n.IdentificacaoRps.Serie) == SemZerosAEsquerda(serie) &&
                rtl::CaracteresCPFCNPJ(n.Prestador.IdentificacaoPrestador.CpfCnpj) == rtl::CaracteresCPFCNPJ(prestador))
                nota = &notas[i];
        }
        if (!nota) {
            r.Erros.Adicionar(std::string(erros::RespostaDeOutroDocumento.Codigo),
                              std::string(erros::RespostaDeOutroDocumento.Descricao) + "a NFS-e " +
                                  TNFSeRClass::Texto(inf, "nNFSe") + " da resposta é da DPS " + numero + " (série " +
                                  serie + ", prestador " + prestador + "), que não foi a enviada; nada foi guardado.");
            return;
        }
    } else {
        nota = FAOwner->NotasFiscais().FindByRps(numero);
    }
    r.NumeroNota = TNFSeRClass::Texto(inf, "nNFSe");
    r.Data = TNFSeRClass::DataHora(inf, "dhProc");
    nota = CarregarXmlNfse(nota, raiz.OuterXml());
    SalvarXmlNfse(*nota);
}

void TREZoNFSeProviderPadraoNacional::LerDocumentoEvento(const std::string& xml, TNFSeWebserviceResponse& r,
                                                         bool salvar) {
    const xml::TXmlDocument d = xml::TXmlDocument::Parse(xml);
    const xml::TXmlNode inf = d.Root().Child("infEvento");
    const std::string id = rtl::SomenteNumeros(inf.Attribute("Id"));
    r.nSeqEvento = TNFSeRClass::Inteiro(inf, "nSeqEvento");
    r.Data = TNFSeRClass::DataHora(inf, "dhProc");
    r.idEvento = id;
    bool ok = false;
    r.tpEvento = StrToTipoEventoNFSe(ok, "e" + (id.size() > 50 ? id.substr(50, 6) : std::string()));
    if (!ok) r.tpEvento = tevNenhum;
    const xml::TXmlNode ped = inf.IsNull() ? xml::TXmlNode() : inf.Child("pedRegEvento");
    r.idNota = TNFSeRClass::Texto(ped.IsNull() ? xml::TXmlNode() : ped.Child("infPedReg"), "chNFSe");
    if (salvar) SalvarXmlEvento(id + "-procEveNFSe", xml);
}

// ---------------------------------------------------------------------------
// Emission

void TREZoNFSeProviderPadraoNacional::MontarPedidoEmite(TNFSeEmiteResponse& r) {
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    const int n = notas.Count();
    if (n == 0) r.Erros.Adicionar(erros::NenhumRps);
    if (n > r.MaxRps)
        r.Erros.Adicionar("X003", "Conjunto de DPS transmitidos (máximo de " + std::to_string(r.MaxRps) + " DPS)" +
                                      " excedido. Quantidade atual: " + std::to_string(n));
    if (!r.Erros.Empty()) return;
    const bool assinar = AssinarRpsDoEnvio(r.ModoEnvio);
    std::string envio;
    for (int i = 0; i < n; ++i) {
        TNotaFiscal& nota = notas[i];
        nota.GerarXML();
        nota.XmlRps = RemoverQuebrasLinha(GarantirDeclaracaoUTF8(nota.XmlRps));
        // A signing failure is "X801": nothing is sent.
        if (assinar && !AssinarRps(nota, {}, r)) return;
        SalvarXmlRps(nota);
        envio += nota.XmlRps;
    }
    r.ArquivoEnvio = envio;
}

void TREZoNFSeProviderPadraoNacional::LerRespostaEmite(TNFSeEmiteResponse& r) {
    LerJson(r, [&](const json::TJSONObject& o) {
        r.idNota = Texto(o, "idDPS");
        r.Link = Texto(o, "chaveAcesso");
        const std::string pacote = Texto(o, "nfseXmlGZipB64");
        const std::string xml = pacote.empty() ? std::string() : Desempacotar(pacote);
        if (xml.empty()) {
            r.Erros.Adicionar(erros::NenhumaNFSe);
            return;
        }
        CarregarNFSe(xml, r, r.Link, true);
    });
}

// ---------------------------------------------------------------------------
// NFS-e queries

void TREZoNFSeProviderPadraoNacional::MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
    if (r.NumeroRps.empty()) {
        r.Erros.Adicionar(erros::ChaveDPS);
        return;
    }
    Caminho = "/dps/" + r.NumeroRps;
    r.ArquivoEnvio = Caminho;
    Metodo = "GET";
}

void TREZoNFSeProviderPadraoNacional::LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
    LerJson(r, [&](const json::TJSONObject& o) {
        r.idNota = Texto(o, "chaveAcesso");
    });
}

void TREZoNFSeProviderPadraoNacional::MontarPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) {
    const TInfConsultaNFSe& i = *r.InfConsultaNFSe;
    if (i.ChaveNFSe.empty()) {
        r.Erros.Adicionar(erros::ChaveNFSe);
        return;
    }
    Caminho = (i.tpRetorno == trPDF ? "/danfse/" : "/nfse/") + i.ChaveNFSe;
    r.ArquivoEnvio = Caminho;
    Metodo = "GET";
}

void TREZoNFSeProviderPadraoNacional::LerRespostaConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) {
    if (r.ArquivoRetorno.empty()) {
        r.Erros.Adicionar(erros::XmlVazio);
        return;
    }
    if (r.InfConsultaNFSe->tpRetorno == trPDF) {
        SalvarPDFNfse(r.InfConsultaNFSe->ChaveNFSe, r.ArquivoRetorno);
        return;
    }
    LerJson(r, [&](const json::TJSONObject& o) {
        const std::string pacote = Texto(o, "nfseXmlGZipB64");
        const std::string xml = pacote.empty() ? std::string() : Desempacotar(pacote);
        if (xml.empty()) {
            r.Erros.Adicionar(erros::NenhumaNFSe);
            return;
        }
        // (the number and date of the note asked for are not the answer's)
        const std::string numero = r.NumeroNota;
        const rtl::TDateTime data = r.Data;
        CarregarNFSe(xml, r, rtl::Trim(r.InfConsultaNFSe->ChaveNFSe), false);
        r.NumeroNota = numero;
        r.Data = data;
    });
}

// ---------------------------------------------------------------------------
// Events

void TREZoNFSeProviderPadraoNacional::MontarPedidoEnviarEvento(TNFSeEnviarEventoResponse& r) {
    TpedRegEvento& e = r.InfEvento->pedRegEvento;
    if (e.chNFSe.empty()) r.Erros.Adicionar(erros::NenhumEvento);
    if (!r.Erros.Empty()) return;
    TConfiguracoesNFSe& c = FAOwner->Configuracoes();
    const std::string codigo = TipoEventoNFSeToStr(e.tpEvento);
    const std::string sequencia = rtl::Format("%.3d", {e.nPedRegEvento});
    e.Id = e.chNFSe + CodigoDoEvento(e.tpEvento) + sequencia;
    // The request is written as an element tree: every value escaped.
    xml::TXmlElemento raiz("pedRegEvento");
    raiz.DeclararNamespace(FConfigMsgDados.EnviarEvento.xmlns);
    raiz.SetAtributo("versao", FConfigWebServices.VersaoAtrib);
    xml::TXmlElemento& inf = raiz.AdicionarFilho("infPedReg");
    inf.SetAtributo("Id", "PRE" + e.Id);
    inf.AdicionarFilho("tpAmb", std::to_string(e.tpAmb));
    inf.AdicionarFilho("verAplic", e.verAplic);
    inf.AdicionarFilho("dhEvento",
                       DataHoraParaStrUTC(e.dhEvento, c.WebServices().UF(), c.WebServices().TimeZoneConf));
    const std::string& cnpj = c.Geral().Emitente.CNPJ;
    inf.AdicionarFilho(cnpj.size() > 13 ? "CNPJAutor" : "CPFAutor", cnpj);
    inf.AdicionarFilho("chNFSe", e.chNFSe);
    inf.AdicionarFilho("nPedRegEvento", sequencia);
    xml::TXmlElemento& evento = inf.AdicionarFilho(codigo);
    evento.AdicionarFilho("xDesc", TipoEventoNFSeToDescricao(e.tpEvento));
    auto motivo = [&](xml::TXmlElemento& destino) {
        destino.AdicionarFilho("cMotivo", std::to_string(e.cMotivo));
        destino.AdicionarFilho("xMotivo", e.xMotivo);
    };
    switch (e.tpEvento) {
        case tevCancelamento:
        case tevSolicitacaoAnaliseFiscal: motivo(evento); break;
        case tevCancelamentoSubstituicao:
            motivo(evento);
            evento.AdicionarFilho("chSubstituta", e.chSubstituta);
            break;
        case tevRejeicaoPrestador:
        case tevRejeicaoTomador:
        case tevRejeicaoIntermediario: motivo(evento.AdicionarFilho("infRej")); break;
        default: break;
    }
    const std::string x = raiz.ToXml();
    r.ArquivoEnvio = RemoverQuebrasLinha(GarantirDeclaracaoUTF8(x));
    ChaveEvento = e.chNFSe;
    SalvarXmlEvento(e.Id + "-pedRegEvento", r.ArquivoEnvio);
}

void TREZoNFSeProviderPadraoNacional::LerRespostaEnviarEvento(TNFSeEnviarEventoResponse& r) {
    LerJson(r, [&](const json::TJSONObject& o) {
        // The event is registered only when the service gives it back: an
        // answer without it ("{}", a 201 with no event) registered nothing.
        const std::string pacote = Texto(o, "eventoXmlGZipB64");
        const std::string xml = pacote.empty() ? std::string() : Desempacotar(pacote);
        if (xml.empty()) {
            r.Erros.Adicionar(erros::NenhumEventoRetornado);
            return;
        }
        LerDocumentoEvento(xml, r, false);
        // And it is the event asked for: of the key and the type sent, with
        // the instant the service registered it.
        const TpedRegEvento& p = r.InfEvento->pedRegEvento;
        const std::string pedido = TipoEventoNFSeToStr(p.tpEvento);
        const std::string recebido = r.tpEvento == tevNenhum ? std::string("(nenhum)") : TipoEventoNFSeToStr(r.tpEvento);
        auto recusar = [&](const std::string& motivo) {
            r.Erros.Adicionar(std::string(erros::RespostaDeOutroDocumento.Codigo),
                              std::string(erros::RespostaDeOutroDocumento.Descricao) + motivo +
                                  "; nada foi registrado.");
        };
        if (rtl::Trim(r.idNota) != rtl::Trim(p.chNFSe))
            recusar("o evento da resposta é da NFS-e " + (r.idNota.empty() ? std::string("(nenhuma)") : r.idNota) +
                    ", não da " + p.chNFSe + " pedida");
        else if (r.tpEvento != p.tpEvento)
            recusar("o evento da resposta é o " + recebido.substr(recebido.empty() ? 0 : 1) + ", não o " +
                    pedido.substr(pedido.empty() ? 0 : 1) + " pedido");
        else if (r.Data <= 0)
            recusar("o evento da resposta não traz o instante do seu registro (dhProc)");
        if (!r.Erros.Empty()) return;
        r.DataHora = r.Data;
        SalvarXmlEvento(r.idEvento + "-procEveNFSe", xml);
    });
}

void TREZoNFSeProviderPadraoNacional::MontarPedidoConsultarEvento(TNFSeConsultarEventoResponse& r) {
    if (r.ChaveNFSe.empty()) {
        r.Erros.Adicionar(erros::ChaveNFSe);
        return;
    }
    const std::string base = "/nfse/" + r.ChaveNFSe + "/eventos";
    if (r.nSeqEvento != 0) {
        TipoConsultaEvento = 3;
        Caminho = base + "/" + CodigoDoEvento(r.tpEvento) + "/" + rtl::Format("%.3d", {r.nSeqEvento});
    } else if (r.tpEvento == tevNenhum) {
        TipoConsultaEvento = 1;
        Caminho = base;
    } else {
        TipoConsultaEvento = 2;
        Caminho = base + "/" + CodigoDoEvento(r.tpEvento);
    }
    r.ArquivoEnvio = Caminho;
    Metodo = "GET";
}

void TREZoNFSeProviderPadraoNacional::LerRespostaConsultarEvento(TNFSeConsultarEventoResponse& r) {
    LerJson(r, [&](const json::TJSONObject& o) {
        for (const json::TJSONObject* ev : Objetos(o, "eventos")) {
            TNFSeResumoCollectionItem& resumo = r.Resumos.New();
            resumo.ChaveDFe = Texto(*ev, "chaveAcesso");
            bool ok = false;
            resumo.Descricao =
                "Evento de " + TipoEventoNFSeToDescricao(StrToTipoEventoNFSe(ok, "e" + Texto(*ev, "tipoEvento")));
            std::string arquivo = Texto(*ev, "arquivoXml");
            std::string xml;
            try {
                if (TipoConsultaEvento == 3) arquivo = rtl::Base64Decode(arquivo);
                xml = arquivo.empty() ? std::string() : Desempacotar(arquivo);
            } catch (const std::exception& e) {
                r.Erros.AdicionarRespostaIlegivel(e.what());
                continue;
            }
            if (xml.empty()) {
                r.Erros.Adicionar(erros::NenhumaNFSe);
                return;
            }
            try {
                LerDocumentoEvento(xml, r);
            } catch (const std::exception& e) {
                r.Erros.AdicionarRespostaIlegivel(e.what());
            }
        }
    });
}

// ---------------------------------------------------------------------------
// Distribution

void TREZoNFSeProviderPadraoNacional::MontarPedidoConsultarDFe(TNFSeConsultarDFeResponse& r) {
    Caminho = !r.ChaveNFSe.empty() ? "/NFSe/" + r.ChaveNFSe + "/Eventos" : "/DFe/" + std::to_string(r.NSU);
    r.ArquivoEnvio = Caminho;
    Metodo = "GET";
}

void TREZoNFSeProviderPadraoNacional::LerRespostaConsultarDFe(TNFSeConsultarDFeResponse& r) {
    LerJson(r, [&](const json::TJSONObject& o) {
        r.Situacao = Texto(o, "StatusProcessamento");
        if (r.Situacao != "DOCUMENTOS_LOCALIZADOS") return;
        for (const json::TJSONObject* doc : Objetos(o, "LoteDFe")) {
            TNFSeResumoCollectionItem& resumo = r.Resumos.New();
            const json::TJSONValue* nsu = Membro(*doc, "NSU");
            resumo.NSU = nsu ? nsu->AsInt64() : 0;
            resumo.ChaveDFe = Texto(*doc, "ChaveAcesso");
            resumo.TipoDoc = Texto(*doc, "TipoDocumento");
            const std::string pacote = Texto(*doc, "ArquivoXml");
            const std::string xml = pacote.empty() ? std::string() : Desempacotar(pacote);
            if (xml.empty()) {
                r.Erros.Adicionar(erros::NenhumaNFSe);
                return;
            }
            try {
                if (resumo.TipoDoc != "NFSE") {
                    LerDocumentoEvento(xml, r);
                    continue;
                }
                const xml::TXmlDocument d = xml::TXmlDocument::Parse(xml);
                const xml::TXmlNode inf = d.Root().Child("infNFSe");
                const xml::TXmlNode dps = inf.IsNull() ? inf : inf.Child("DPS");
                const xml::TXmlNode infDps = dps.IsNull() ? dps : dps.Child("infDPS");
                const xml::TXmlNode prest = infDps.IsNull() ? infDps : infDps.Child("prest");
                std::string documento = TNFSeRClass::Texto(prest, "CNPJ");
                if (documento.empty()) documento = TNFSeRClass::Texto(prest, "CPF");
                TNotaFiscal* nota = FAOwner->NotasFiscais().FindByPrestadorSerieRps(
                    documento, TNFSeRClass::Texto(infDps, "serie"), TNFSeRClass::Texto(infDps, "nDPS"));
                nota = CarregarXmlNfse(nota, d.Root().OuterXml());
                SalvarXmlNfse(*nota);
            } catch (const std::exception& e) {
                r.Erros.AdicionarRespostaIlegivel(e.what());
            }
        }
    });
}

// ---------------------------------------------------------------------------
// Municipal parameters

void TREZoNFSeProviderPadraoNacional::MontarPedidoConsultarParam(TNFSeConsultarParamResponse& r) {
    const std::string base = "/parametros_municipais/" + std::to_string(r.CodigoMunicipio);
    const std::string servico = ServicoFormatado(r.CodigoServico);
    const std::string data = rtl::FormatDateTime("mm-dd-yyyy", r.Competencia);
    switch (r.tpParamMunic) {
        case pmAliquota: Caminho = base + "/" + servico + "/" + data + "/aliquota"; break;
        case pmHistoricoAliquota: Caminho = base + "/" + servico + "/historicoaliquotas"; break;
        case pmConvenio: Caminho = base + "/convenio"; break;
        case pmRegimesEspeciais: Caminho = base + "/" + servico + "/" + data + "/regimes_especiais"; break;
        case pmRetencoes: Caminho = base + "/" + data + "/retencoes"; break;
        case pmBeneficios: Caminho = base + "/" + r.NumeroBeneficio + "/" + data + "/beneficio"; break;
        default: Caminho.clear(); break;
    }
    r.ArquivoEnvio = Caminho;
    Metodo = "GET";
}

void TREZoNFSeProviderPadraoNacional::LerRespostaConsultarParam(TNFSeConsultarParamResponse& r) {
    r.Parametros.Clear();
    LerJson(r, [&](const json::TJSONObject& o) {
        rtl::TStringList& l = r.Parametros;
        r.Data = DataDMA(Texto(o, "dataHoraProcessamento"));
        l.Add("Mensagem: " + Texto(o, "mensagem"));
        auto historico = [&](const json::TJSONObject& x) {
            for (const json::TJSONObject* h : Objetos(x, "hist")) {
                l.Add("Data Inicial: " + DataLocal(Texto(*h, "dtIni")));
                l.Add("Data Final: " + DataLocal(Texto(*h, "dtFim")));
            }
        };
        if (const json::TJSONObject* a = Objeto(o, "aliquotas"))
            for (const json::TJSONObject* x : Objetos(*a, ServicoFormatado(r.CodigoServico))) {
                l.Add("Alíquota: " + Texto(*x, "aliq"));
                l.Add("Data Inicial: " + DataLocal(Texto(*x, "dtIni")));
            }
        if (const json::TJSONObject* c = Objeto(o, "parametrosConvenio")) {
            l.Add("Aderente ao Ambiente Nacional: " + Texto(*c, "aderenteAmbienteNacional"));
            l.Add("Aderente ao Emissor Nacional: " + Texto(*c, "aderenteEmissorNacional"));
            l.Add("Aderente ao MAN: " + Texto(*c, "aderenteMAN"));
            l.Add("orig Cad: " + Texto(*c, "origCad"));
            l.Add("Permite Aproveitameto de Créditos: " + Texto(*c, "permiteAproveitametoDeCreditos"));
        }
        if (const json::TJSONObject* ret = Objeto(o, "retencoes")) {
            if (const json::TJSONObject* art6 = Objeto(*ret, "art6")) {
                l.Add("Habilitado: " + Texto(*art6, "habilitado"));
                historico(*art6);
            }
            for (const json::TJSONObject* m : Objetos(*ret, "retMun")) {
                l.Add("Descrição: " + Texto(*m, "desc"));
                l.Add("Data Inicial: " + Texto(*m, "dtIni"));
                l.Add("Data Final: " + Texto(*m, "dtFim"));
                for (const json::TJSONObject* s : Objetos(*m, "serv")) {
                    l.Add("Código: " + Texto(*s, "codigo"));
                    historico(*s);
                }
            }
            for (const json::TJSONObject* t : Objetos(*ret, "respTrib")) {
                l.Add("Tipo Inscrição: " + Texto(*t, "tpInsc"));
                l.Add("Inscrição: " + Texto(*t, "insc"));
                historico(*t);
            }
        }
    });
}

// ---------------------------------------------------------------------------
// Special tax regimes of the national standard

namespace {

struct TRegimeNacional {
    TnfseRegimeEspecialTributacao Valor;
    std::string_view Codigo;
    std::string_view Descricao;
};

constexpr TRegimeNacional RegimesNacionais[] = {
    {retNenhum, "0", "0 - Nenhum"},
    {retCooperativa, "1", "1 - Cooperativa"},
    {retEstimativa, "2", "2 - Estimativa"},
    {retMicroempresaMunicipal, "3", "3 - Microempresa Municipal"},
    {retNotarioRegistrador, "4", "4 - Notário ou Registrador"},
    {retISSQNAutonomos, "5", "5 - Profissional Autônomo"},
    {retSociedadeProfissionais, "6", "6 - Sociedade de Profissionais"},
};

}  // namespace

std::string TREZoNFSeProviderPadraoNacional::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) {
    for (const auto& r : RegimesNacionais)
        if (r.Valor == v) return std::string(r.Codigo);
    return {};
}

TnfseRegimeEspecialTributacao TREZoNFSeProviderPadraoNacional::StrToRegimeEspecialTributacao(bool& ok,
                                                                                            std::string_view s) {
    for (const auto& r : RegimesNacionais)
        if (MesmoNome(r.Codigo, s)) {
            ok = true;
            return r.Valor;
        }
    ok = false;
    return retNenhum;
}

std::string TREZoNFSeProviderPadraoNacional::RegimeEspecialTributacaoToDescricao(TnfseRegimeEspecialTributacao v) {
    for (const auto& r : RegimesNacionais)
        if (r.Valor == v) return std::string(r.Descricao);
    return {};
}

}  // namespace quarv::nfse

/*
 * Writes the request that voids a range of unused CT-e numbers and reads the authority's answer to
 * it. GerarXML derives the request's Id from the fields, writes the groups into Gerador and
 * reports problems as alerts, whose absence is its success. LerXml works the other way, from
 * XmlRetorno to the fields, finding elements by local name so that prefixes do not matter. The two
 * share no state.
 */
#include "fiscal/cte/pcteInutCTe.h"

#include <cstdio>

#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/cte/pcteLeituraXml.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/pcnLeitor.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::cte {

namespace {

// The element itself or its first descendant of the local name (document order).
xml::TXmlNode PrimeiroDaInutilizacao(const xml::TXmlNode& de, std::string_view nome) {
    // The search goes depth first, so a match deep under an earlier child wins over a shallower
    // one further on.
    if (de.LocalName() == nome) return de;
    for (const auto& filho : de.Children())
        if (const xml::TXmlNode n = PrimeiroDaInutilizacao(filho, nome)) return n;
    return {};
}

}  // namespace

bool TinutCTe::GerarXML() {
    // The layout holds the issuer's CNPJ in 14 digits, and so does the
    // request's Id: an alphanumeric CNPJ's digits alone are another issuer.
    if (rtl::TemLetraCPFCNPJ(CNPJ))
        throw EREZoDFeException("O CNPJ " + rtl::Trim(CNPJ) +
                                " (DP09: CNPJ do emitente) é alfanumérico, e o leiaute da inutilização de CT-e "
                                "só admite CNPJ de dígitos: a inutilização não foi pedida.");
    // This stripped form goes into both the Id and the CNPJ element, so the two agree even when
    // the field holds punctuation.
    const std::string cnpj = rtl::SomenteNumeros(CNPJ);
    char partes[64];
    std::snprintf(partes, sizeof partes, "%.2d", cUF);
    FID = "ID" + std::string(partes) + cnpj;
    // State 35, CNPJ 11222333000181, model 57, series 1 and numbers 10 to 12 give
    // ID351122233300018157001000000010000000012. The widths are minimums: short numbers are padded
    // with zeros, long ones are not cut.
    std::snprintf(partes, sizeof partes, "%.2d%.3d%.9d%.9d", modelo, serie, nCTIni, nCTFin);
    FID += partes;

    Gerador.LimparArquivo();
    // The return value is the emptiness of this list, so alerts from an earlier call must go
    // before the first one can be added.
    Gerador.ListaDeAlertas.clear();
    Gerador.wGrupo("inutCTe", "", {{"xmlns", NAME_SPACE_CTE}, {"versao", Versao}});
    Gerador.wGrupo("infInut", "", {{"Id", FID}});
    if (FID.size() < 39) Gerador.wAlerta("DP04", "ID", "", "ID de inutilização inválido");
    Gerador.wCampo(tcStr, "DP05", "tpAmb", 1, 1, 1, TipoAmbienteParaStr(tpAmb), "Identificação do Ambiente");
    Gerador.wCampo(tcStr, "DP06", "xServ", 10, 10, 1, "INUTILIZAR");
    Gerador.wCampo(tcInt, "DP07", "cUF", 2, 2, 1, cUF, "Código IBGE da UF");
    if (!ValidarCodigoUF(cUF)) Gerador.wAlerta("DP07", "cUF", "Código IBGE da UF", "Conteúdo inválido");
    // Turns 2024 into 24 in the member itself; a second call finds 24 and leaves it.
    if (ano > 2000) ano -= 2000;
    Gerador.wCampo(tcInt, "DP08", "ano", 2, 2, 1, ano, "Ano");
    Gerador.wCampo(tcStr, "DP09", "CNPJ", 14, 14, 1, cnpj, "CNPJ(MF)");
    if (!ValidarCNPJ(cnpj)) Gerador.wAlerta("DP09", "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
    Gerador.wCampo(tcInt, "DP10", "mod", 2, 2, 1, modelo, "Modelo do Documento Fiscal");
    Gerador.wCampo(tcInt, "DP11", "serie", 1, 3, 1, serie, "Série do Documento Fiscal");
    Gerador.wCampo(tcInt, "DP12", "nCTIni", 1, 9, 1, nCTIni, "Numero inicial");
    Gerador.wCampo(tcInt, "DP13", "nCTFin", 1, 9, 1, nCTFin, "Numero final");
    if (nCTFin < nCTIni)
        Gerador.wAlerta("DP13", "nCTFin", "Numero final", "O numero final não pode ser menor que o inicial");
    // Line breaks of the justification become ";" whatever the options say.
    const std::string quebra = Gerador.Opcoes.QuebraLinha;
    Gerador.Opcoes.QuebraLinha = ";";
    Gerador.wCampo(tcStr, "CP14", "xJust", 15, 255, 1, xJust, "Justificativa");
    Gerador.Opcoes.QuebraLinha = quebra;
    Gerador.wGrupo("/infInut");
    if (!signature.URI.empty()) Gerador.wTexto(AssinaturaParaXml(signature));
    Gerador.wGrupo("/inutCTe");
    return Gerador.ListaDeAlertas.empty();
}

bool TRetInutCTe::LerXml() {
    try {
        const xml::TXmlDocument doc = xml::TXmlDocument::Parse(XmlRetorno);
        const xml::TXmlNode raiz = doc.Root();
        if (!raiz) return false;
        auto primeiro = [](const xml::TXmlNode& de, std::string_view nome) { return PrimeiroDaInutilizacao(de, nome); };
        if (const xml::TXmlNode pedido = primeiro(raiz, "inutCTe"))
            if (const xml::TXmlNode inf = primeiro(pedido, "infInut")) Id = rtl::Trim(inf.Attribute("Id"));
        xml::TXmlNode r = primeiro(raiz, "retInutCTe");
        // In a document that also holds the request, this may be the request's infInut, which is
        // why the result below is looked for under retInutCTe first.
        const xml::TXmlNode infInut = primeiro(raiz, "infInut");
        if (!r && !infInut) return false;
        // The result is read from the infInut inside retInutCTe, from retInutCTe itself when it
        // has none, or from a lone infInut.
        const xml::TXmlNode dados = r ? (r.Child("infInut") ? r.Child("infInut") : r) : infInut;
        versao = rtl::Trim((r ? r : infInut).Attribute("versao"));
        tpAmb = lx::Ambiente(dados);
        verAplic = lx::Texto(dados, "verAplic");
        cStat = lx::Inteiro(dados, "cStat");
        xMotivo = lx::Texto(dados, "xMotivo");
        cUF = lx::Inteiro(dados, "cUF");
        // Status 102 means the range was voided. With any other status these fields keep their
        // previous values, and the method still returns true.
        if (cStat == 102) {
            ano = lx::Inteiro(dados, "ano");
            CNPJ = lx::Texto(dados, "CNPJ");
            Modelo = lx::Inteiro(dados, "mod");
            Serie = lx::Inteiro(dados, "serie");
            nCTIni = lx::Inteiro(dados, "nCTIni");
            nCTFin = lx::Inteiro(dados, "nCTFin");
            // cUF is an argument here, so it has to be read before the date.
            dhRecbto = lx::Instante(dados, "dhRecbto", cUF);
            nProt = lx::Texto(dados, "nProt");
        }
        if (infInut) xJust = lx::Texto(infInut, "xJust");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace quarv::cte

#pragma once
// Document distribution: the request (TDistDFeInt: from the last NSU, for one
// NSU or for one access key) and the answer (TRetDistDFeInt), whose documents
// come as Base64 of gzip (or zlib) XML and are decoded and read into a
// summary, an event summary, a full document or a full event. One set of
// classes serves NF-e, CT-e and MDF-e by their tags.
#include <cstddef>
#include <string>
#include <string_view>

#include "fiscal/dfe/REZoObjectList.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnConversaoEvento.h"
#include "fiscal/dfe/pcnGerador.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

class TDistDFeInt {
public:
    // nameSpace: the whole attribute text (xmlns="..."); tagGrupoMsg: an
    // optional wrapper element.
    TDistDFeInt(std::string versao, std::string nameSpace, std::string tagGrupoMsg, std::string tagconsChDFe,
                std::string tagchDFe, bool gerarcUFAutor);

    TGerador Gerador;
    TpcnTipoAmbiente tpAmb{};
    int cUFAutor = 0;
    std::string CNPJCPF;
    std::string ultNSU;
    std::string NSU;
    std::string Chave;

    // The request into Gerador; true when no alert was recorded.
    bool GerarXML();

private:
    std::string FVersao, FNameSpace, FtagGrupoMsg, FtagconsChDFe, FtagchDFe;
    bool FGerarcUFAutor;
};

class TresDFe {
public:
    std::string chDFe;
    std::string CNPJCPF;
    std::string xNome;
    std::string IE;
    rtl::TDateTime dhEmi = 0;
    TpcnTipoNFe tpNF{};
    rtl::Currency vNF;
    std::string digVal;
    rtl::TDateTime dhRecbto = 0;
    std::string nProt;
    TSituacaoDFe cSitDFe{};
};

class TresEvento {
public:
    int cOrgao = 0;
    std::string CNPJCPF;
    std::string chDFe;
    rtl::TDateTime dhEvento = 0;
    TpcnTpEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    std::string xEvento;
    rtl::TDateTime dhRecbto = 0;
    std::string nProt;
};

class TDetEventoCTe {
public:
    std::string chCTe;
    TpcteModal modal{};
    rtl::TDateTime dhEmi = 0;
    std::string nProt;
    rtl::TDateTime dhRecbto = 0;
};

class TDetEventoEmit {
public:
    std::string CNPJ;
    std::string IE;
    std::string xNome;
};

class TitensAverbadosCollectionItem {
public:
    rtl::TDateTime dhEmbarque = 0;
    rtl::TDateTime dhAverbacao = 0;
    std::string nDue;
    std::string nItem;
    std::string nItemDue;
    double qItem = 0;
    int motAlteracao = 0;
};
using TitensAverbadosCollection = TREZoObjectList<TitensAverbadosCollectionItem>;

class TprocEvento_DetEvento {
public:
    std::string versao;
    std::string descEvento;
    std::string nProt;
    std::string xJust;
    std::string xCorrecao;
    std::string tpAutor;
    std::string verAplic;
    TDetEventoCTe CTe;
    TDetEventoEmit emit;
    TitensAverbadosCollection itensAverbados;
};

class TprocEvento_RetInfEvento {
public:
    std::string Id;
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    int cOrgao = 0;
    int cStat = 0;
    std::string xMotivo;
    std::string chDFe;
    TpcnTpEvento tpEvento = teNaoMapeado;
    std::string xEvento;
    int nSeqEvento = 0;
    std::string CNPJDest;
    std::string emailDest;
    int cOrgaoAutor = 0;
    rtl::TDateTime dhRegEvento = 0;
    std::string nProt;
};

class TprocEvento {
public:
    std::string Id;
    int cOrgao = 0;
    TpcnTipoAmbiente tpAmb{};
    std::string CNPJ;
    std::string chDFe;
    rtl::TDateTime dhEvento = 0;
    TpcnTpEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    std::string verEvento;
    TprocEvento_DetEvento detEvento;
    TprocEvento_RetInfEvento RetInfEvento;
};

class TdocZipCollectionItem {
public:
    std::string NSU;
    TSchemaDFe schema{};
    std::string InfZip;
    std::string XML;
    std::string NomeArq;
    TresDFe resDFe;
    TresEvento resEvento;
    TprocEvento procEvento;
    // Why the document is none to store, where it was read so: a required
    // field absent or a value not of its layout's form (each named), or a
    // document other than the schema declared. Empty when read.
    std::string Recusa;
    // The key a refused document names (its chNFe, chCTe or chMDFe, else
    // its signed element's Id), where one of a key's form can be read;
    // empty when none could. Told in the log, never acted on.
    std::string ChaveRecusada;
};
using TdocZipCollection = TREZoObjectList<TdocZipCollectionItem>;

class TRetDistDFeInt {
public:
    // The largest document a docZip may decode to; one that would grow
    // larger is refused like any undecodable docZip.
    static constexpr size_t TamanhoMaximoDocumento = size_t(16) << 20;

    explicit TRetDistDFeInt(std::string tpDFe) : FtpDFe(std::move(tpDFe)) {}

    std::string versao;
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    rtl::TDateTime dhResp = 0;
    std::string ultNSU;
    std::string maxNSU;
    std::string XML;
    TdocZipCollection docZip;

    // Reads XML; a docZip that cannot be decoded (or a schema name that is
    // not known) raises EREZoDFeException with the items read before it kept.
    bool LerXml();
    bool LerXMLFromFile(const std::string& caminhoArquivo);

private:
    void LerDocumento(TdocZipCollectionItem& item, const std::string& documento, std::string_view schema);
    void LerCampos(TdocZipCollectionItem& item, const std::string& documento);
    std::string FtpDFe;
};

}  // namespace quarv

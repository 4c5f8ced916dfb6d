#pragma once
// TNFSeRClass: the base of every reader that fills a TNFSe from a document:
// an RPS the system wrote, or an NFS-e, its mirror or a query answer of a
// provider. It tells an NFS-e from an RPS, normalises the text, gives the
// service descriptions, normalises codes and rates, reads the service items
// a description may carry and builds the viewing link.
//
// Reading conventions (the helpers below): an element is a direct child
// found by its local name (a namespace prefix is ignored, the first match
// wins); an absent element reads as "", 0 or the zero date; texts are
// trimmed; numbers are digits, decimals digits with at most one decimal
// mark ("." or ","), neither with a sign, an exponent or a thousands mark;
// dates are read year first, with or without a time part; a time with an
// offset ("Z", "-03:00") is an instant, kept on the clock of the reading's
// state (TRelogioDaLeitura), one without is kept as written. A number, a decimal or a date that is there and does not read
// so (an empty amount or decimal included) raises ENFSeLeitura naming the
// element: it is never read as 0. An empty number or date is none.
#include <memory>
#include <string>
#include <string_view>

#include "fiscal/nfse/REZoNFSeXClass.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXServicos.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

class IREZoNFSeXProvider;

// While one lives on a thread, the readers made there take the service table
// of the first of them that reads one from the same file (the notes of one
// answer need not look for the file each).
class TEscopoTabServicos {
public:
    TEscopoTabServicos();
    ~TEscopoTabServicos();
    TEscopoTabServicos(const TEscopoTabServicos&) = delete;
    TEscopoTabServicos& operator=(const TEscopoTabServicos&) = delete;

    std::string Arquivo;
    std::shared_ptr<const TIniCidades> Tabela;
    static TEscopoTabServicos* Atual();

private:
    TEscopoTabServicos* FAnterior;
};

// While one lives on a thread, a date-time read there with an offset is the
// instant it names on the clock of the state given (the company's): a city
// answering "2024-04-01T02:30:00Z" issued at 23:30 of the 31st in São
// Paulo. Without one, such a time keeps the clock time written.
class TRelogioDaLeitura {
public:
    TRelogioDaLeitura(std::string uf, const TTimeZoneConf& fuso);
    ~TRelogioDaLeitura();
    TRelogioDaLeitura(const TRelogioDaLeitura&) = delete;
    TRelogioDaLeitura& operator=(const TRelogioDaLeitura&) = delete;
    static const TRelogioDaLeitura* Atual();
    // The clock of the state at the UTC instant given.
    rtl::TDateTime NoRelogio(rtl::TDateTime utc) const;

private:
    std::string FUF;
    TTimeZoneConf FFuso;
    TRelogioDaLeitura* FAnterior;
};

// A value of the document that does not read by the layout's form.
class ENFSeLeitura : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class TNFSeRClass {
public:
    TNFSeRClass(IREZoNFSeXProvider& provedor, TNFSe& nfse);
    TNFSeRClass(const TNFSeRClass&) = delete;
    TNFSeRClass& operator=(const TNFSeRClass&) = delete;
    virtual ~TNFSeRClass() = default;

    template <class R>
    static std::unique_ptr<R> Criar(IREZoNFSeXProvider& provedor, TNFSe& nfse) {
        auto r = std::make_unique<R>(provedor, nfse);
        r->Configuracao();
        return r;
    }

    TNFSe& NFSe() const { return *FNFSe; }
    IREZoNFSeXProvider& Provedor() const { return *FProvedor; }

    std::string Arquivo;
    // Arquivo already parsed, when the caller has it (not owned); a reader
    // may read it instead of parsing Arquivo again.
    const xml::TXmlNode* Documento = nullptr;
    TnfseProvedor ProvedorConfigurado = proNenhum;
    TtpXML tpXML = txmlRPS;
    uint8_t Ambiente = 0;
    const TIniCidades* IniParams = nullptr;
    rtl::TStringList TabServicos;
    std::string SeparadorLinhas;
    bool TabServicosCarregada() const { return FTabServicosIni != nullptr; }

    // Reads Arquivo into NFSe. The base raises "<class>.LerXml, não implementado".
    virtual bool LerXml();
    virtual void Configuracao();
    virtual bool EhNFSe(std::string_view texto);
    virtual std::string NormatizarXml(std::string_view texto);
    virtual std::string NomeClasse() const { return "TNFSeRClass"; }

    void CarregarTabServicos(bool somenteSeNecessario = true);
    void LerTabServicos();
    std::string LerTabServicosArquivo();
    std::string LerTabServicosResource();
    std::string ObterDescricaoServico(std::string_view codigo);
    std::string DescricaoTabServicos(std::string_view codigo);
    static double NormatizarAliquota(double aliquota);
    static std::string NormatizarCodigoMunicipio(std::string_view codigo);
    static std::string NormatizarItemListaServico(std::string_view codigo);
    void ObterNomeMunicipio(int codigo, std::string& uf, std::string& nome) const;
    void LerItensDiscriminacao(const std::string& texto);
    void ObterLink();

    // ----- Reading helpers
    static std::string Texto(const xml::TXmlNode& pai, std::string_view nome);
    static int Inteiro(const xml::TXmlNode& pai, std::string_view nome);
    static int64_t Inteiro64(const xml::TXmlNode& pai, std::string_view nome);
    static double Decimal(const xml::TXmlNode& pai, std::string_view nome);
    // Money: the number read from its decimal text, to the ten-thousandth.
    static rtl::Currency Moeda(const xml::TXmlNode& pai, std::string_view nome);
    static rtl::TDateTime Data(const xml::TXmlNode& pai, std::string_view nome);
    static rtl::TDateTime DataHora(const xml::TXmlNode& pai, std::string_view nome);
    // By field kind: fkDat, fkDatHor, fkDatBR (dd/mm/yyyy) and the others as dates.
    // tipo: fkDat, fkDatHor (year first), fkDatBR ("DD/MM/YYYY") or
    // TipoDataMesDiaAno ("MM/DD/YYYY"); the last two read a time after the
    // date too.
    static constexpr uint8_t TipoDataMesDiaAno = 18;
    static rtl::TDateTime DataPorTipo(const xml::TXmlNode& pai, std::string_view nome, uint8_t tipo);
    static bool Logico(const xml::TXmlNode& pai, std::string_view nome);
    // A date-time text year first, as far as it reads (0 when its date does
    // not): for texts the reader composes.
    static rtl::TDateTime TextoParaDataHora(std::string_view texto);
    // The same of a field's text, which must read whole: empty is 0, else
    // ENFSeLeitura "Data inválida em <campo>: '<texto>'".
    static rtl::TDateTime TextoParaDataHora(std::string_view texto, std::string_view campo);
    // A field's decimal text, any form of XML Schema's decimal ("+5.00",
    // ".50", "5.", "-0.00", blanks around) or with a comma for its point:
    // empty is 0; a value below zero or anything else raises
    // "Valor inválido em <campo>: '<texto>'".
    static double TextoParaDecimal(std::string_view texto, std::string_view campo);
    // The same for money, to the ten-thousandth (further decimals round it,
    // halves away from zero).
    static rtl::Currency TextoParaMoeda(std::string_view texto, std::string_view campo);

protected:
    // The opening of an own layout's reading: the provider's line-break
    // text, "Arquivo xml não carregado." without a text, the service table,
    // the text normalised and parsed, "Arquivo xml vazio." without a root.
    xml::TXmlDocument AbrirDocumento();
    // The text with the reader's line-break text (SeparadorLinhas) turned
    // into CR LF.
    std::string RestaurarQuebras(const std::string& texto) const;
    void LerItensJson(const std::string& texto);
    void LerItensTabulados(const std::string& texto);
    std::string MontarLinkPadrao();

    TNFSe* FNFSe;
    IREZoNFSeXProvider* FProvedor;
    // Shared by the readers of the same table text (one reader per note).
    std::shared_ptr<const TIniCidades> FTabServicosIni;
};

// Named and numeric character entities decoded (UTF-8 kept).
std::string DecodificarEntidades(std::string_view texto);

// The text of the built-in service table (the resource "TabServicos": the
// items of the list of services of the ISS law, data/TabServicos.ini).
std::string_view TextoTabServicos();

}  // namespace quarv::nfse

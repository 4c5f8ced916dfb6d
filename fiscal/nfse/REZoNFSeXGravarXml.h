#pragma once
// TNFSeWClass: the base of every writer that turns one TNFSe into the RPS
// document (or text, or JSON) of a layout. It builds an element tree: every
// element with a value is made by AdicionarCampo under the field-writing
// convention (kinds, lengths, occurrences, empty values, treated text) and
// every rule broken becomes an alert; writing never stops at an alert.
//
// Occurrence: -1 never written; 0 written only when the value is not empty
// (not zero, not the zero date); 1 always written (an empty value gives an
// empty element and, with a minimum length, the alert "Nenhum valor
// informado"). An integer 0 counts as empty only with occurrence 0, and so
// does a decimal 0: a required decimal 0 is written "0.00".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/dfe/pcnTimeZone.h"
#include "fiscal/nfse/REZoNFSeXClass.h"
#include "fiscal/nfse/REZoNFSeXConversao.h"
#include "platform/rtl/StringList.h"
#include "platform/xml/XmlElemento.h"

namespace quarv::nfse {

class IREZoNFSeXProvider;
class TIniCidades;

// The kinds of the field-writing convention.
enum TTipoCampoNFSe : uint8_t {
    fkStr = 0,         // trimmed text
    fkInt = 1,         // integer, zero-padded to the minimum length
    fkInt64 = 2,
    fkDat = 3,         // yyyy-mm-dd
    fkDatHor = 4,      // yyyy-mm-ddThh:nn:ss
    fkEsp = 5,         // digits only ("Conteúdo inválido" otherwise)
    fkDe2 = 6, fkDe3 = 7, fkDe4 = 8, fkDe5 = 9, fkDe6 = 10, fkDe7 = 11, fkDe8 = 12, fkDe10 = 13,
    fkHor = 14,        // hh:nn:ss
    fkDatDigitos = 15, // yyyymmdd
    fkHorDigitos = 16, // hhnnss
    fkDatBR = 17,      // dd/mm/yyyy
    fkBool = 19,       // "true" / "false"
    fkStrOrig = 20,    // text unchanged
    fkNumStr = 21      // trimmed text zero-padded to the minimum length
};

struct TXmlWriterOptions {
    std::string SeparadorDecimal = ".";
    bool SomenteValidar = false;
    bool RetirarEspacos = true;
    bool RetirarAcentos = true;
    bool IdentarXML = false;
    bool SuprimirDecimais = false;
    std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
    std::string QuebradeLinha = ";";
    // How the UTC offset of the date-times is chosen.
    TTimeZoneConf TimeZoneConf;
    // Options of the NFS-e writers that no writer of the framework reads.
    bool NFSeOpcao1 = true;
    bool NFSeOpcao2 = false;
    std::string NFSeOpcao3;
    bool NFSeOpcao4 = false;
    bool NFSeOpcao5 = false;
};

class TNFSeWClass {
public:
    TNFSeWClass(IREZoNFSeXProvider& provedor, TNFSe& nfse);
    TNFSeWClass(const TNFSeWClass&) = delete;
    TNFSeWClass& operator=(const TNFSeWClass&) = delete;
    virtual ~TNFSeWClass() = default;

    // Makes a writer of class W and runs its Configuracao (which a
    // constructor cannot dispatch).
    template <class W>
    static std::unique_ptr<W> Criar(IREZoNFSeXProvider& provedor, TNFSe& nfse) {
        auto w = std::make_unique<W>(provedor, nfse);
        w->Configuracao();
        return w;
    }

    TNFSe& NFSe() const { return *FNFSe; }
    IREZoNFSeXProvider& Provedor() const { return *FProvedor; }

    TVersaoNFSe Versao = ve100;
    uint8_t Ambiente = 0;
    int CodMunEmit = 0;
    std::string Usuario, Senha, ChaveAcesso, ChaveAutoriz, FraseSecreta;
    std::string CNPJPrefeitura;
    TnfseProvedor ProvedorConfigurado = proNenhum;
    TTipoCampoNFSe FormatoEmissao = fkDatHor;
    TTipoCampoNFSe FormatoCompetencia = fkDatHor;
    int FormatoItemListaServico = 0;
    TFormatoDiscriminacao FormatoDiscriminacao = fdNenhum;
    TTipoCampoNFSe FormatoAliquota = fkDe4;
    bool DivAliq100 = false;
    int TamMinExigibilidadeISS = 1;
    int TamMaxExigibilidadeISS = 1;
    int OcorrenciaItemListaServico = 1;
    bool GerarIDRps = false;
    bool GerarNSRps = true;
    // The prefix of the root's namespace declaration (none by default).
    std::string PrefixoNameSpace;
    // When not empty, every element is written with this prefix.
    std::string PrefixoElementos;
    const TIniCidades* IniParams = nullptr;
    rtl::TStringList ConteudoTxt;

    TXmlWriterOptions& GetOpcoes() { return FOpcoes; }
    const TXmlWriterOptions& Opcoes() const { return FOpcoes; }
    std::vector<std::string>& ListaDeAlertas() { return FAlertas; }
    // The alerts, one a line.
    std::string Alertas() const;

    // Builds the document; true on success. The base raises
    // "<class>.GerarXml, não implementado".
    virtual bool GerarXml();
    // Defaults of the base, then the checks of the provider's Params.
    virtual void Configuracao();
    virtual std::string NomeClasse() const { return "TNFSeWClass"; }

    // The document: the root element (null before writing).
    xml::TXmlElemento* Documento() const { return FDocumento.get(); }
    void DefinirDocumento(xml::TXmlElementoPtr raiz) { FDocumento = std::move(raiz); }
    void LimparDocumento() { FDocumento.reset(); }
    // The document's text (no declaration; "" before writing).
    std::string ObterXml() const;
    std::string ObterConteudoTxt() const;

    xml::TXmlElementoPtr CriarElemento(std::string_view nome) const;

    // One element under the convention; null when nothing is written.
    xml::TXmlElementoPtr AdicionarCampo(TTipoCampoNFSe tipo, std::string_view id, std::string_view nome, int min,
                                        int max, int ocorrencia, std::string_view valor,
                                        std::string_view descricao = {}, bool tratar = true,
                                        std::string_view atributo = {});
    xml::TXmlElementoPtr AdicionarCampo(TTipoCampoNFSe tipo, std::string_view id, std::string_view nome, int min,
                                        int max, int ocorrencia, const char* valor,
                                        std::string_view descricao = {}, bool tratar = true,
                                        std::string_view atributo = {}) {
        return AdicionarCampo(tipo, id, nome, min, max, ocorrencia, std::string_view(valor), descricao, tratar,
                              atributo);
    }
    xml::TXmlElementoPtr AdicionarCampo(TTipoCampoNFSe tipo, std::string_view id, std::string_view nome, int min,
                                        int max, int ocorrencia, const std::string& valor,
                                        std::string_view descricao = {}, bool tratar = true,
                                        std::string_view atributo = {}) {
        return AdicionarCampo(tipo, id, nome, min, max, ocorrencia, std::string_view(valor), descricao, tratar,
                              atributo);
    }
    // Numbers, dates and times (TDateTime is a double).
    xml::TXmlElementoPtr AdicionarCampo(TTipoCampoNFSe tipo, std::string_view id, std::string_view nome, int min,
                                        int max, int ocorrencia, double valor, std::string_view descricao = {},
                                        bool tratar = true, std::string_view atributo = {});
    // Money: its exact decimals, rounded to the places of the type halves
    // away from zero (never through a binary fraction).
    xml::TXmlElementoPtr AdicionarCampo(TTipoCampoNFSe tipo, std::string_view id, std::string_view nome, int min,
                                        int max, int ocorrencia, rtl::Currency valor, std::string_view descricao = {},
                                        bool tratar = true, std::string_view atributo = {});
    xml::TXmlElementoPtr AdicionarCampo(TTipoCampoNFSe tipo, std::string_view id, std::string_view nome, int min,
                                        int max, int ocorrencia, int64_t valor, std::string_view descricao = {},
                                        bool tratar = true, std::string_view atributo = {});
    xml::TXmlElementoPtr AdicionarCampo(TTipoCampoNFSe tipo, std::string_view id, std::string_view nome, int min,
                                        int max, int ocorrencia, int valor, std::string_view descricao = {},
                                        bool tratar = true, std::string_view atributo = {}) {
        return AdicionarCampo(tipo, id, nome, min, max, ocorrencia, static_cast<int64_t>(valor), descricao,
                              tratar, atributo);
    }
    xml::TXmlElementoPtr AdicionarCampo(TTipoCampoNFSe tipo, std::string_view id, std::string_view nome, int min,
                                        int max, int ocorrencia, bool valor, std::string_view descricao = {},
                                        bool tratar = true, std::string_view atributo = {});
    // Records an alert (formatted with FormatoAlerta); a blank one is dropped.
    void AdicionarAlerta(std::string_view id, std::string_view nome, std::string_view descricao,
                         std::string_view alerta);

    // InfID.ID := "Rps_"/"Dec_" + digits of the RPS number + RPS series.
    virtual void DefinirIDRps();
    virtual void DefinirIDDeclaracao();
    // "Cnpj" (14 digits, required); "CpfCnpj" holding "Cnpj" (more than 11
    // digits) or "Cpf".
    xml::TXmlElementoPtr GerarCNPJ(std::string_view cnpj);
    xml::TXmlElementoPtr GerarCPFCNPJ(std::string_view cpfCnpj);

    void ConsolidarItensServico();
    std::string MontarItemTabulado(const TItemServicoCollectionItem& item) const;
    std::string MontarItemJson(const TItemServicoCollectionItem& item) const;
    std::string FormatarItemServico(std::string_view codigo, int modo) const;
    static std::string NormatizarItemListaServico(std::string_view codigo);
    static double NormatizarAliquota(double aliquota, bool dividir);
    void ObterNomeMunicipio(int codigo, std::string& uf, std::string& nome) const;

protected:
    // A free text with the options' line-break text (QuebradeLinha) replaced
    // by the provider's SeparadorLinhas.
    std::string ConverterQuebras(const std::string& texto) const;

    TNFSe* FNFSe;
    IREZoNFSeXProvider* FProvedor;
    TXmlWriterOptions FOpcoes;
    std::vector<std::string> FAlertas;
    // The number of the decimal being written: its text is made only for an alert.
    const double* FValorAlerta = nullptr;
    const rtl::Currency* FMoedaAlerta = nullptr;
    xml::TXmlElementoPtr FDocumento;

private:
    template <class T>
    xml::TXmlElementoPtr CampoNumerico(TTipoCampoNFSe tipo, std::string_view id, std::string_view nome, int min,
                                       int max, int ocorrencia, const T& valor, std::string_view descricao,
                                       bool tratar, std::string_view atributo);
    xml::TXmlElementoPtr Campo(TTipoCampoNFSe tipo, std::string_view id, std::string_view nome, int min, int max,
                               int ocorrencia, std::string texto, bool vazio, std::string_view original,
                               std::string_view descricao, bool tratar, std::string_view atributo);
};

// The shortest plain decimal text of a number (no exponent), with the given
// separator.
std::string NumeroCurto(double v, std::string_view separador = ".");
// The exact decimal text of an amount, trailing zeros dropped ("12.5", "100").
std::string NumeroCurto(rtl::Currency v, std::string_view separador = ".");

}  // namespace quarv::nfse

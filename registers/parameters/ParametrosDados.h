#pragma once
// The parameters register module: the one company row of PARAMETROS
// (EMPRESA 1) with its address, the company's accountant, agronomist and
// veterinarian saved with it, the commission-by-quantity table (CONFIGURACAO
// keys), the receipt item layout (ITENSCOMP) over a static catalogue of
// sale-item and product fields, and the certificate, service-check and
// company look-up operations of the parameters window.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/DadosMCadastroQUARV.h"
#include "platform/db/DBClient.h"
#include "platform/db/IBCustomDataSet.h"

namespace rtl {
class TStringList;
}
namespace ui {
class TListBox;
}
namespace net {
class TConsultaCNPJ;
}

namespace quarv {

class TCamposComprovante;
class TDMAgronomo;
class TDMCidades;
class TDMContabilista;
class TDMVeterinario;
class TParametros;

// One field of the receipt-layout catalogue.
struct TCampoCatalogo {
    const char* Nome;
    const char* Rotulo;
    const char* Formato;   // display format of numeric fields, "" for text
    int Largura;           // the field's tag
    bool Numerico;
};
// Tabela 0: sale items (ITVENDA); 1: products (PRODUTOS).
const std::vector<TCampoCatalogo>& CatalogoCamposComprovante(int Tabela);

// What the parameters window hands to the fiscal services: the status
// request of the NF-e and CT-e web services and the NFS-e provider of a
// city. The fiscal subsystem registers its implementation at start-up;
// until then each check answers that it is not available and the NFS-e
// lists hold the codes alone.
struct TConfiguracaoConsultaServico {
    int Biblioteca = 0;            // 0 the station's certificate file, 1 the stored "CERT_A1"
    int TipoSSL = 0;               // index of the "SSL/TLS" list
    bool Producao = true;
    std::string UF;
    std::string Senha;
    std::string NumeroSerie;
    std::string Certificado;       // the PKCS#12 bytes
};
// The addresses of the NFS-e provider of a city as the city table gives
// them, and the keys its member cannot do without: what the parameters
// window shows and the user changes (kept in the user's table file).
// A key of the city's row that its member reads besides those above (a key
// of its own, or a parameter of the row's Params), one value for both
// environments.
struct TChaveEnderecoNFSe {
    std::string Rotulo;        // the member's words for it
    std::string Valor;         // as the table gives it (the production one, else the test one)
    std::string ChavePro, ChaveHom;
    bool Parametro = false;    // a parameter of Params
};
// The member (and its layout version) the company's city issues with, and
// what the shop may choose instead: the national standard, the city's own
// member where the program's table names one, or, where the table names
// none (the city left open, or sent to the national standard), every member
// with the versions it is built for. The choice goes into the user's table
// file as the city's "Provedor" and "Versao" (taken out when it is the
// program's table's own).
struct TMembroNFSe {
    std::string Provedor;                 // as the table's "Provedor" writes it
    std::vector<std::string> Versoes;     // "1.00" …
};
struct TEscolhaProvedorNFSe {
    std::string ProvedorTabela, VersaoTabela;   // the program's table ("" it names none)
    std::string Provedor, Versao;               // what the city takes (or the choice not yet saved)
    std::vector<TMembroNFSe> Oferecidos;        // the national standard first
    bool Disponivel = false;                    // false: no city (or no fiscal services)
};
inline constexpr const char* PadraoNacionalNFSe = "PadraoNacional";

struct TEnderecosNFSe {
    TEscolhaProvedorNFSe Escolha;        // the member these keys are of
    std::string Producao, Homologacao;   // Pro/HomRecepcionar
    std::string NameSpace;               // the service's (Pro/HomNameSpace)
    std::string XMLNameSpace;            // the messages' (Pro/HomXMLNameSpace)
    std::string SoapAction;              // the SOAP action base (Pro/HomSoapAction)
    // Asked for: every key the member reads; optional where it has a value of
    // its own for an empty one.
    bool PedeNameSpace = false, PedeXMLNameSpace = false, PedeSoapAction = false;
    bool NameSpaceOpcional = false, XMLNameSpaceOpcional = false, SoapActionOpcional = false;
    // The member's own label of each key asked for ("" the dialog's).
    std::string RotuloNameSpace, RotuloXMLNameSpace, RotuloSoapAction;
    std::vector<TChaveEnderecoNFSe> Outras;
    bool Disponivel = false;             // false: the city has no provider (or the
                                         // fiscal services are not there)
};

class IServicosFiscaisParametros {
public:
    virtual ~IServicosFiscaisParametros() = default;
    // The service's answer, as shown to the user.
    virtual std::string ConsultarServicoNFe(const TConfiguracaoConsultaServico& c) = 0;
    virtual std::string ConsultarServicoCTe(const TConfiguracaoConsultaServico& c) = 0;
    // The provider's text of a code of the city's provider; "" when none.
    virtual std::string DescricaoRegimeEspecialNFSe(int IBGE, int Codigo) = 0;
    virtual std::string DescricaoNaturezaOperacaoNFSe(int IBGE, int Codigo) = 0;
    // Which provider and version the city takes and which city table gave
    // them, as shown to the user; "" when not available.
    virtual std::string ProvedorNFSe(int IBGE) = 0;
    // The city's addresses and namespaces as its table gives them now; the
    // values that differ written into the user's table file (an emptied one
    // taken out of it); raises naming the file when it cannot be written.
    virtual TEnderecosNFSe EnderecosNFSe(int IBGE) = 0;
    // The same for the member and version given in place of the city's (the
    // shop's choice before it is saved).
    virtual TEnderecosNFSe EnderecosNFSe(int IBGE, const std::string& Provedor, const std::string& Versao) = 0;
    // The choice of Enderecos.Escolha written first (when it changed), then
    // the keys of that member.
    virtual void GravarEnderecosNFSe(int IBGE, const TEnderecosNFSe& Enderecos) = 0;
};
void RegistrarServicosFiscaisParametros(IServicosFiscaisParametros* servicos);

// The stored certificate ("CERT_A1" of BINARIO) as bytes; a missing row
// raises the stored-file module's error.
std::string LerCertificadoA1();

class TDMParametros : public TDMCadastroQUARV {
public:
    explicit TDMParametros(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                           bool ModoInterno = false);
    ~TDMParametros() override;

    db::TIBDataSet dstEnderecos;        // the company's address (cached updates)
    db::TClientDataSet cdsComissaoQtd;  // QUANTIDADE, COMISSAO

    TDMContabilista* DMContabilista = nullptr;
    TDMAgronomo* DMAgronomo = nullptr;
    TDMVeterinario* DMVeterinario = nullptr;
    TDMCidades* DMCidades = nullptr;

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "PARAMETROS"; }
    void GetDataSets(TADataSets& DataSets) override;
    void DataModuleCreate() override;
    void DataModuleDestroy() override;
    void AoAlterarBancoDados() override;
    void Alterar() override;
    void Desistir(bool Manter = false) override;
    void AntesGravar(bool& Cancelar) override;
    void AntesConfirmar() override;
    void AposGravar() override;
    void PostarDataSets() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;

    // ---- Look-ups of the row's foreign keys ----
    void PesquisarTransportador();
    void PesquisarClientePDV();
    void PesquisarPrazoPDV();
    void PesquisarCidade();

    // ---- Receipt layout ----
    TCamposComprovante& CamposComprovante() { return *FCampos; }
    void ListarCamposDisponiveis(rtl::TStringList& Lista, int Tabela);
    void ListarCamposComprovante(rtl::TStringList& Lista);
    // Lista: the available captions with the selected index; Imprimir: the
    // lines of the fields to print.
    void AdicionarCampoComprovante(const std::string& Selecionado, rtl::TStringList& Imprimir, int Tabela,
                                   const std::string& RotuloTabela);
    void RemoverCampoComprovante(rtl::TStringList& Imprimir, int Selecionado);
    bool CampoComprovanteTotalizado(const rtl::TStringList& Imprimir, int Selecionado);
    // "Não há item selecionado" when none; the value now in force.
    bool SetCampoComprovanteTotalizado(const rtl::TStringList& Imprimir, int Selecionado, bool Valor);
    // The field name of a line "Caption:Field caption"; "" when it does not resolve.
    static std::string ResolverLinhaComprovante(const std::string& Linha);

    // True when no fiscal document exists yet (a table not created yet
    // counts as holding none).
    bool PermiteAlterarCNPJ();
    void LimparImagemFundo();

    // ---- Commission by quantity ----
    void CarregarComissaoQtd();
    void GravarComissaoQtd();

    // ---- Certificate, services, company look-up ----
    // "" when nothing was chosen; the serial number + "|" + password. While
    // the row is being edited the chosen file (and its expiry) is stored
    // with the row's save, with the password the form stores then, and is
    // dropped by its cancel; otherwise it is stored at once.
    std::string EscolherCertificado(int Biblioteca);
    // The summary text of the certificate ("Informações do certificado
    // digital: ..."); also shown by MostrarInformacoesCertificado.
    std::string ResumoCertificado(int Biblioteca, const std::string& NumeroSerie, const std::string& Senha);
    void MostrarInformacoesCertificado(int Biblioteca, const std::string& NumeroSerie, const std::string& Senha);
    std::string ConsultarServicoNFe(int Biblioteca, int TipoSSL, bool Producao, const std::string& UF,
                                    const std::string& Senha, const std::string& NumeroSerie);
    std::string ConsultarServicoCTe(int Biblioteca, int TipoSSL, bool Producao, const std::string& UF,
                                    const std::string& Senha, const std::string& NumeroSerie);
    // Fills the row from the public company look-up after the user agrees.
    void ConsultarCNPJ(const std::string& CNPJ);
    net::TConsultaCNPJ& InfoCNPJ() { return *FInfoCNPJ; }
    std::unique_ptr<rtl::TStringList> ListarRegimesEspeciaisNFSe();
    std::unique_ptr<rtl::TStringList> ListarNaturezasOperacaoNFSe();
    // The provider of the company's city as the fiscal services tell it.
    std::string ProvedorNFSeEmpresa();
    // The addresses of the company's city, and their save.
    TEnderecosNFSe EnderecosNFSeEmpresa();
    // The same for the member and version the shop chose in their place.
    TEnderecosNFSe EnderecosNFSeEmpresa(const std::string& Provedor, const std::string& Versao);
    void GravarEnderecosNFSeEmpresa(const TEnderecosNFSe& Enderecos);

private:
    void abrirEndereco();
    void aplicarMascarasTelefone();
    void paraTodosProfissionais(const std::function<void(TDMCadastro&)>& f);
    void ligarBanco(TDMCadastro* dm);
    TParametros& parametros();
    int ibgeCidadeEmpresa();
    TConfiguracaoConsultaServico configuracaoServico(int Biblioteca, int TipoSSL, bool Producao,
                                                    const std::string& UF, const std::string& Senha,
                                                    const std::string& NumeroSerie);
    // The certificate chosen during the edit, waiting for the row's save.
    struct TCertificadoEscolhido {
        bool Pendente = false;
        int Biblioteca = 0;
        std::string Arquivo;
        std::string Bytes;
        rtl::TDateTime Validade = 0;
    };
    TCertificadoEscolhido FCertificadoEscolhido;
    // The PKCS#12 bytes in use for library 1 and, for library 0, the file of
    // the serial number in the user's store (else the station's file): the
    // chosen ones while they wait for the save.
    std::string certificadoA1();
    // The certificate of the serial number as the station holds it (the
    // one chosen and not yet saved first), and the file it came from.
    std::string dadosCertificadoEstacao(const std::string& NumeroSerie, std::string& Origem);
    std::unique_ptr<TCamposComprovante> FCampos;
    std::unique_ptr<net::TConsultaCNPJ> FInfoCNPJ;
    std::unique_ptr<TParametros> FParametrosTemp;
    TParametros* FParametros = nullptr;
    bool FAjustandoComissao = false;
};

// Whether a table exists in the database.
bool TabelaExiste(db::TIBDatabase& bd, const std::string& Tabela);

}  // namespace quarv

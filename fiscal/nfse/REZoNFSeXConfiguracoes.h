#pragma once
// TConfiguracoesNFSe: the configuration of the NFS-e component. Its central
// act is the selection of the municipality: setting CodigoMunicipio (IBGE)
// looks the municipality up in the city table, fills its name, state and
// provider name, picks the provider and the layout version and has the
// component create the matching provider.
//
// INI: section "NFSe" (after the base keys). The four secret issuer keys
// (Emitente.WSSenha, .WSFraseSecr, .WSChaveAcesso, .WSChaveAutoriz) are
// stored sealed by the system's secret routine; a value an older file holds
// in clear is read unchanged.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/dfe/REZoDFeConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXConversao.h"
#include "fiscal/nfse/REZoNFSeXParametros.h"
#include "fiscal/nfse/REZoNFSeXServicos.h"

namespace quarv::nfse {

class TREZoNFSeX;

using TAutenticacao = TREZoNFSeXAutenticacao;
using TParticularidades = TREZoNFSeXParticularidades;

struct TDadosEmitente {
    std::string NomeFantasia;
    std::string InscricaoEstadual;
    std::string Endereco;
    std::string Numero;
    std::string CEP;
    std::string Bairro;
    std::string Complemento;
    std::string Municipio;
    std::string UF;
    std::string CodigoMunicipio;
    std::string Telefone;
    std::string Email;
};

struct TEmitenteConfNFSe {
    std::string CNPJ;
    std::string InscMun;
    std::string RazSocial;
    std::string WSUser;
    std::string WSSenha;
    std::string WSFraseSecr;
    std::string WSChaveAcesso;
    std::string WSChaveAutoriz;
    TDadosEmitente DadosEmitente;
};

// Where the selected municipality's row of the city table came from.
enum TOrigemMunicipio : uint8_t {
    omTabelaPrograma,   // the table built into the program
    omArquivoUsuario,   // the user's table file (Arquivos.IniServicos)
};

// The city table: the built-in one with the user's table file
// (Arquivos.IniServicos), when it exists and is not empty, laid over it key
// by key, so that the file needs to hold only what it changes.
class TWebServicesConfNFSe : public TWebServicesConf {
public:
    using TWebServicesConf::TWebServicesConf;

    void Assign(const TWebServicesConf& origem) override;
    void LerParams() override;
    // The program's table: the built-in one with the table delivered with
    // the programs (Arquivos.IniServicosPrograma) laid over it, without the
    // user's file.
    std::string TabelaDoPrograma();

    // Whether the user's file of the latest LerParams holds the section.
    bool SecaoDoArquivo(std::string_view secao) const;

private:
    std::vector<std::string> FSecoesArquivo;   // upper-cased
};

class TGeralConfNFSe : public TGeralConf {
public:
    explicit TGeralConfNFSe(TConfiguracoes& configuracoes);

    void GravarIni(rtl::TCustomIniFile& ini) const override;
    // Stores the city code without selecting it (the whole configuration's
    // LerIni selects it once every part is read).
    void LerIni(const rtl::TCustomIniFile& ini) override;

    // The city table as parsed by the latest selection.
    const TIniCidades& PIniParams() const { return FPIniParams; }

    int CodigoMunicipio() const { return FCodigoMunicipio; }
    // Stores the code; a non-zero code runs the selection (CarregarMunicipio).
    void SetCodigoMunicipio(int codigo);
    void CarregarMunicipio();

    TnfseProvedor Provedor = proNenhum;
    TVersaoNFSe Versao = ve100;
    const std::string& xProvedor() const { return FxProvedor; }
    const std::string& xMunicipio() const { return FxMunicipio; }
    const std::string& xUF() const { return FxUF; }
    // Where the municipality's row came from (set with the texts above).
    TOrigemMunicipio OrigemMunicipio() const { return FOrigemMunicipio; }
    std::string CNPJPrefeitura;
    bool ConsultaLoteAposEnvio = true;
    bool ConsultaAposCancelar = true;
    TEmitenteConfNFSe Emitente;
    bool MontarPathSchema = true;
    TLayout Layout() const { return FLayout; }
    TLayoutNFSe LayoutNFSe = lnfsProvedor;
    TAssinaturas Assinaturas = taConfigProvedor;
    TAutenticacao Autenticacao;
    TServicosDispobilizados ServicosDisponibilizados;
    TFormatoDiscriminacao FormatoDiscriminacao = fdNenhum;
    TParticularidades Particularidades;

private:
    TREZoNFSeX* Componente() const;

    TIniCidades FPIniParams;
    std::string FTabelaCarregada;   // the text FPIniParams was read from
    int FCodigoMunicipio = 0;
    std::string FxProvedor, FxMunicipio, FxUF;
    TOrigemMunicipio FOrigemMunicipio = omTabelaPrograma;
    TLayout FLayout = loABRASF;
};

class TArquivosConfNFSe : public TArquivosConf {
public:
    explicit TArquivosConfNFSe(TConfiguracoes& configuracoes);

    void GravarIni(rtl::TCustomIniFile& ini) const override;
    void LerIni(const rtl::TCustomIniFile& ini) override;

    bool EmissaoPathNFSe = false;
    std::string PathGer;
    std::string PathRPS;
    std::string PathNFSe;
    std::string PathCan;
    bool NomeLongoNFSe = false;
    // The city table delivered with the programs (read only), laid over the
    // built-in one before the user's file (IniServicos); empty or missing:
    // none.
    std::string IniServicosPrograma;

    bool TabServicosExt() const { return FTabServicosExt; }
    // Stores the flag and writes it into the component's provider at once.
    void SetTabServicosExt(bool v);
    // Default: the program folder + "TabServicos.ini" (kept once computed).
    std::string GetIniTabServicos() const;
    void SetIniTabServicos(std::string v) { FIniTabServicos = std::move(v); }

    // The storage folders (created when missing, unless `criar` is false); a date of zero is now.
    std::string ObterPathRps(rtl::TDateTime data, std::string_view cnpj, std::string_view ie);
    std::string ObterPathNotas(rtl::TDateTime data, std::string_view cnpj, std::string_view ie, bool criar = true);
    std::string ObterPathCancelamento(rtl::TDateTime data, std::string_view cnpj, std::string_view ie);
    std::string ObterPathEventos(rtl::TDateTime data, std::string_view cnpj, std::string_view ie);

private:
    std::string Pasta(const std::string& propria, std::string_view literal, rtl::TDateTime data,
                      std::string_view cnpj, std::string_view ie, bool criar = true);

    bool FTabServicosExt = false;
    mutable std::string FIniTabServicos;
};

class TConfiguracoesNFSe : public TConfiguracoes {
public:
    explicit TConfiguracoesNFSe(TREZoDFe* owner);

    TGeralConfNFSe& Geral() const { return static_cast<TGeralConfNFSe&>(TConfiguracoes::Geral()); }
    TArquivosConfNFSe& Arquivos() const { return static_cast<TArquivosConfNFSe&>(TConfiguracoes::Arquivos()); }
    TWebServicesConfNFSe& WebServices() const {
        return static_cast<TWebServicesConfNFSe&>(TConfiguracoes::WebServices());
    }

    // Every part read, then the stored city selected once.
    void LerIni(const rtl::TCustomIniFile& ini) override;

protected:
    std::unique_ptr<TGeralConf> CreateGeralConf() override;
    std::unique_ptr<TArquivosConf> CreateArquivosConf() override;
    std::unique_ptr<TWebServicesConf> CreateWebServicesConf() override;
};

}  // namespace quarv::nfse

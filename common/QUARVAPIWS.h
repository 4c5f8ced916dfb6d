#pragma once
// Client of the maker's REST API: login with the user's credentials, the API's
// version and the stock of a product at the company's other branches.
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Currency.h"

namespace net {
class THttpClient;
}
namespace db {
class TIBDatabase;
}

namespace quarv {

// One product at one branch.
struct TInfoProduto {
    std::string CNPJ;
    std::string DESCRICAO;
    std::string CODIGO;
    rtl::Currency PVISTA;
    double ESTOQUEC = 0;
    int CODIGO_EMPRESA = 0;
    std::string REFERENCIAS;
    std::string RAZAOSOCIAL;
    std::string UNIDADE;
    std::string CODIGO_BARRAS;
};

class TInfoProdutoList {
public:
    int Count() const { return static_cast<int>(itens_.size()); }
    const TInfoProduto& operator[](int i) const { return itens_.at(static_cast<size_t>(i)); }
    void Add(TInfoProduto p) { itens_.push_back(std::move(p)); }

private:
    std::vector<TInfoProduto> itens_;
};

// A branch of the request: its CNPJ and its codes of the product.
struct TFilialRequisicao {
    std::string CNPJ;
    std::vector<std::string> Produtos;
};

class TQUARVAPIWS {
public:
    TQUARVAPIWS();
    ~TQUARVAPIWS();
    TQUARVAPIWS(const TQUARVAPIWS&) = delete;
    TQUARVAPIWS& operator=(const TQUARVAPIWS&) = delete;

    // Without a trailing "/"; empty: the API is not used.
    void SetBaseURL(const std::string& url);
    const std::string& BaseURL() const { return baseUrl_; }
    int Timeout = 10000;        // milliseconds
    std::string ArquivoLog;     // empty: no log
    // Authorities trusted besides the system's (PEM), for the client.
    void AdicionarAutoridades(const std::string& pem);

    bool Login(const std::string& app, const std::string& cnpj, const std::string& login, const std::string& senha);
    std::string VersaoAPI();
    // Raises when the API is older than 1.2.0.29.
    TInfoProdutoList EstoqueFiliais(const std::string& produto, const std::string& codBarras,
                                    const std::vector<TFilialRequisicao>& filiais);
    // Sends body to base address + path ("{codigoempresa}" replaced); the
    // status code (0 when no answer came: the reason goes to the log).
    int Requisitar(const std::string& caminho, const std::string& metodo, const std::string& corpo);

    const std::string& UltimaResposta() const { return ultimaResposta_; }
    // From the last login.
    std::string App, CNPJ, Mensagem, NomeEmpresa, RazaoSocial;
    bool Sucesso = false;
    int CodigoEmpresa = 0;
    int CodigoUsuario = 0;

private:
    std::unique_ptr<net::THttpClient> http_;
    std::string baseUrl_;
    std::string token_;
    std::string versao_;
    std::string ultimaResposta_;
};

// The process-wide client, made on first use.
TQUARVAPIWS& APIWS();

class IAutenticacaoAPI;   // common/AcessoDados.h
// The login's sign-in to the API through api: when the setting
// "parametros.url_quarv_api" of bd (null: the main connection) holds a base
// address, "/login" is posted with the app "QUARV", the company's CNPJ, the
// login and the typed password; without one the API is not called.
std::unique_ptr<IAutenticacaoAPI> CriarAutenticacaoAPI(TQUARVAPIWS& api, db::TIBDatabase* bd = nullptr);
// The sign-in on APIWS(), registered for the login of the process.
void RegistrarAutenticacaoQUARVAPI();

}  // namespace quarv

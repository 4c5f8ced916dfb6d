#include "common/QUARVAPIWS.h"

#include "common/AcessoDados.h"
#include "common/Atualizador.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "platform/json/Json.h"
#include "platform/net/Http.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

using namespace rtl;

namespace quarv {

namespace {
constexpr const char* VersaoMinimaEstoque = "1.2.0.29";

std::string CodificarFormulario(const std::vector<std::pair<std::string, std::string>>& campos) {
    net::THttpRequest r;
    r.SetForm(campos);
    return r.Body;
}
}  // namespace

TQUARVAPIWS::TQUARVAPIWS() : http_(std::make_unique<net::THttpClient>()) {}
TQUARVAPIWS::~TQUARVAPIWS() = default;

void TQUARVAPIWS::SetBaseURL(const std::string& url) {
    baseUrl_ = Trim(url);
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

void TQUARVAPIWS::AdicionarAutoridades(const std::string& pem) { http_->AddTrustedAuthorities(pem); }

int TQUARVAPIWS::Requisitar(const std::string& caminho, const std::string& metodo, const std::string& corpo) {
    net::THttpRequest r;
    r.Method = metodo;
    r.Url = baseUrl_ + StringReplace(caminho, "{codigoempresa}", IntToStr(CodigoEmpresa), rfReplaceAll);
    r.Body = corpo;
    r.TimeoutMs = Timeout;
    if (caminho == "/login") {
        r.ContentType = "application/x-www-form-urlencoded";
    } else {
        r.Headers.Add("Authorization", "Bearer " + token_);
        r.ContentType = "application/json";
    }
    try {
        const net::THttpResponse resposta = http_->Execute(r);
        ultimaResposta_ = resposta.Body;
        return resposta.StatusCode;
    } catch (const std::exception& e) {
        ultimaResposta_.clear();
        if (!ArquivoLog.empty()) {
            try {
                TOpcoesLog opcoes;
                opcoes.Arquivo = ArquivoLog;
                opcoes.Datado = false;
                GravarLog(e.what(), opcoes);
            } catch (const std::exception&) {
            }
        }
        return 0;
    }
}

bool TQUARVAPIWS::Login(const std::string& app, const std::string& cnpj, const std::string& login,
                        const std::string& senha) {
    if (baseUrl_.empty()) return Sucesso;
    const std::string corpo = CodificarFormulario({{"app", app}, {"cnpj", cnpj}, {"matricula", login}, {"senha", senha}});
    if (Requisitar("/login", "POST", corpo) != 200) return Sucesso;
    const json::TJSONObject o = json::TJSONObject::Parse(ultimaResposta_);
    versao_.clear();
    Sucesso = o.GetBoolean("sucess");
    Mensagem = o.GetString("message");
    CodigoEmpresa = o.GetInt("empresa");
    NomeEmpresa = o.GetString("nomeEmpresa");
    RazaoSocial = o.GetString("razaoSocial");
    CodigoUsuario = o.GetInt("codigoUsuario");
    token_ = o.GetString("token");
    App = app;
    CNPJ = cnpj;
    return Sucesso;
}

std::string TQUARVAPIWS::VersaoAPI() {
    if (!versao_.empty()) return versao_;
    if (Requisitar("/api-version", "GET", "") == 200)
        versao_ = json::TJSONObject::Parse(ultimaResposta_).GetString("api-version");
    return versao_;
}

TInfoProdutoList TQUARVAPIWS::EstoqueFiliais(const std::string& produto, const std::string& codBarras,
                                             const std::vector<TFilialRequisicao>& filiais) {
    if (MaiorVersao(VersaoAPI(), VersaoMinimaEstoque) == VersaoMinimaEstoque)
        throw Exception("Função não disponível. Versão da API muita antiga");
    json::TJSONObject pedido;
    pedido.AddPair("PRODUTO", produto);
    pedido.AddPair("CODBARRAS", codBarras);
    pedido.AddPair("REFERENCIA", "");
    json::TJSONArray& lista = pedido.AddArray("FILIAIS");
    for (const TFilialRequisicao& f : filiais) {
        json::TJSONObject item;
        item.AddPair("CNPJ", f.CNPJ);
        json::TJSONArray& codigos = item.AddArray("PRODUTO");
        for (const std::string& c : f.Produtos)
            if (!c.empty()) codigos.Add(c);
        lista.Add(std::move(item));
    }
    TInfoProdutoList resultado;
    if (Requisitar("/produtos/{codigoempresa}/estoquefiliais", "PATCH", pedido.ToJSON()) != 200) return resultado;
    const json::TJSONObject resposta = json::TJSONObject::Parse(ultimaResposta_);
    for (const TFilialRequisicao& f : filiais) {
        const json::TJSONArray* itens = resposta.GetArray(f.CNPJ);
        if (!itens) continue;
        for (int i = 0; i < itens->Count(); ++i) {
            const json::TJSONValue& v = (*itens)[i];
            if (!v.IsObject()) continue;
            const json::TJSONObject& o = v.AsObject();
            TInfoProduto p;
            p.CNPJ = o.GetString("CNPJ");
            p.CODIGO_EMPRESA = o.GetInt("CODIGO_EMPRESA");
            p.RAZAOSOCIAL = o.GetString("RAZAOSOCIAL");
            p.CODIGO = o.GetString("CODIGO");
            p.CODIGO_BARRAS = o.GetString("CODIGO_BARRAS");
            p.DESCRICAO = o.GetString("DESCRICAO");
            p.ESTOQUEC = o.GetDouble("ESTOQUEC");
            p.UNIDADE = o.GetString("UNIDADE");
            p.PVISTA = Currency::FromDouble(o.GetDouble("PVISTA"));
            p.REFERENCIAS = o.GetString("REFERENCIAS");
            resultado.Add(std::move(p));
        }
    }
    return resultado;
}

TQUARVAPIWS& APIWS() {
    static TQUARVAPIWS cliente;
    return cliente;
}

namespace {
class TAutenticacaoQUARVAPI : public IAutenticacaoAPI {
public:
    TAutenticacaoQUARVAPI(TQUARVAPIWS& api, db::TIBDatabase* bd) : api_(api), bd_(bd) {}
    bool Autenticar(const std::string& matricula, const std::string& senha) override {
        TParametros parametros(bd_);
        const std::string url = Trim(parametros.GetURLQUARVAPI());
        if (url.empty()) return false;
        // The typed password goes there: never in clear.
        if (!StartsText("https://", url))
            throw Exception("O endereço da API (parâmetro \"parametros.url_quarv_api\": " + url +
                            ") não é https: a senha não é enviada a ele.");
        api_.SetBaseURL(url);
        return api_.Login("QUARV", parametros.GetCNPJCPF(), matricula, senha);
    }

private:
    TQUARVAPIWS& api_;
    db::TIBDatabase* bd_;
};
}  // namespace

std::unique_ptr<IAutenticacaoAPI> CriarAutenticacaoAPI(TQUARVAPIWS& api, db::TIBDatabase* bd) {
    return std::make_unique<TAutenticacaoQUARVAPI>(api, bd);
}

void RegistrarAutenticacaoQUARVAPI() {
    static const std::unique_ptr<IAutenticacaoAPI> autenticacao = CriarAutenticacaoAPI(APIWS());
    RegistrarAutenticacaoAPI(autenticacao.get());
}

}  // namespace quarv

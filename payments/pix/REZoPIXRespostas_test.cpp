// A PSP's answer without a group, a list or a plain field the API
// description requires is refused naming it, never read as empty: each of
// them in a complete answer of each kind the endpoints read, taken from the
// description itself, is removed and made null in turn (a group and a list
// given as a text too).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "payments/pix/REZoMercadoPagoSchemas.h"
#include "payments/pix/REZoPIXCob.h"
#include "payments/pix/REZoShipaySchemas.h"
#include "platform/json/Json.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/testing/TestCertificates.h"

using namespace quarv;

namespace {

// Complete answers of the API, one of each kind an endpoint reads, with
// every optional group the description allows.
const char* const kPix =
    R"({"endToEndId":"E12345678202405101730abcdefghijk","txid":"7978c0c97ea847e78e8849634473c1f1",)"
    R"("valor":"37.00","chave":"loja@empresa.com.br","horario":"2024-05-10T14:31:00.000-03:00",)"
    R"("infoPagador":"pagamento","componentesValor":{"original":{"valor":"37.00"},)"
    R"("saque":{"valor":"10.00","modalidadeAgente":"AGTEC","prestadorDeServicoDeSaque":"12345678"}},)"
    R"("devolucoes":[{"id":"D12345678202405101730abcdefghijk","rtrId":"D1234567820240510173012345678901",)"
    R"("valor":"7.00","natureza":"ORIGINAL","descricao":"troca","status":"DEVOLVIDO",)"
    R"("horario":{"solicitacao":"2024-05-10T15:00:00.000-03:00","liquidacao":"2024-05-10T15:00:01.000-03:00"}}]})";

std::string CobCompleta() {
    return std::string(R"({"calendario":{"criacao":"2024-05-10T14:30:00.000-03:00","expiracao":3600},)"
                       R"("txid":"7978c0c97ea847e78e8849634473c1f1","revisao":0,)"
                       R"("devedor":{"cpf":"11144477735","nome":"Ana"},)"
                       R"("loc":{"id":789,"location":"pix.example.com/qr/v2/9d36b84f","tipoCob":"cob","txid":"7978c0c97ea847e78e8849634473c1f1",)"
                       R"("criacao":"2024-05-10T14:30:00.000-03:00"},)"
                       R"("location":"pix.example.com/qr/v2/9d36b84f","status":"CONCLUIDA",)"
                       R"("valor":{"original":"37.00","modalidadeAlteracao":0,"retirada":{"saque":{"valor":"10.00",)"
                       R"("modalidadeAlteracao":0,"modalidadeAgente":"AGTEC","prestadorDoServicoDeSaque":"12345678"}}},)"
                       R"("chave":"loja@empresa.com.br","solicitacaoPagador":"obrigado",)"
                       R"("infoAdicionais":[{"nome":"pedido","valor":"42"}],"pix":[)") +
           kPix + "]}";
}

std::string CobVCompleta() {
    return std::string(R"({"calendario":{"criacao":"2024-05-10T14:30:00.000-03:00","dataDeVencimento":"2024-06-10",)"
                       R"("validadeAposVencimento":30},"txid":"7978c0c97ea847e78e8849634473c1f1","revisao":1,)"
                       R"("loc":{"id":790,"location":"pix.example.com/qr/v2/cobv/9d36b84f","tipoCob":"cobv","txid":"7978c0c97ea847e78e8849634473c1f1",)"
                       R"("criacao":"2024-05-10T14:30:00.000-03:00"},"status":"ATIVA",)"
                       R"("devedor":{"logradouro":"Rua A, 1","cidade":"Curitiba","uf":"PR","cep":"80000000",)"
                       R"("cpf":"11144477735","nome":"Ana"},)"
                       R"("recebedor":{"logradouro":"Rua B, 2","cidade":"Curitiba","uf":"PR","cep":"80000001",)"
                       R"("cnpj":"11222333000181","nome":"Loja"},)"
                       R"("valor":{"original":"100.00","multa":{"modalidade":2,"valorPerc":"2.00"},)"
                       R"("juros":{"modalidade":2,"valorPerc":"1.00"},"abatimento":{"modalidade":1,"valorPerc":"5.00"},)"
                       R"("desconto":{"modalidade":1,"descontoDataFixa":[{"data":"2024-06-01","valorPerc":"3.00"}]}},)"
                       R"("chave":"loja@empresa.com.br","pix":[)") +
           kPix + "]}";
}

const char* const kParametros =
    R"("parametros":{"inicio":"2024-05-01T00:00:00Z","fim":"2024-05-31T23:59:59Z",)"
    R"("paginacao":{"paginaAtual":0,"itensPorPagina":100,"quantidadeDePaginas":1,"quantidadeTotalDeItens":1}})";

// Each answer, the class its endpoint reads it with and the description's
// schema it follows.
struct TResposta {
    const char* Esquema;
    std::string Json;
    std::function<std::unique_ptr<TREZoPIXSchema>()> Classe;
};

template <class T>
std::function<std::unique_ptr<TREZoPIXSchema>()> De() {
    return [] { return std::make_unique<T>(); };
}

std::vector<TResposta> Respostas() {
    std::string gerada = CobCompleta(), vGerada = CobVCompleta();
    gerada = gerada.substr(0, gerada.find(R"(,"pix":[)")) + "}";
    vGerada = vGerada.substr(0, vGerada.find(R"(,"pix":[)")) + "}";
    return {{"CobGerada", gerada, De<TREZoPIXCobGerada>()},
            {"CobCompleta", CobCompleta(), De<TREZoPIXCobCompleta>()},
            {"CobVGerada", vGerada, De<TREZoPIXCobVGerada>()},
            {"CobVCompleta", CobVCompleta(), De<TREZoPIXCobVCompleta>()},
            {"Pix", kPix, De<TREZoPIX>()},
            {"Devolucao",
             R"({"id":"D12345678202405101730abcdefghijk","rtrId":"D1234567820240510173012345678901","valor":"7.00",)"
             R"("status":"EM_PROCESSAMENTO","horario":{"solicitacao":"2024-05-10T15:00:00.000-03:00"}})",
             De<TREZoPIXDevolucao>()},
            {"PixConsultados", std::string("{") + kParametros + R"(,"pix":[)" + kPix + "]}", De<TREZoPIXConsultados>()},
            {"CobsConsultadas", std::string("{") + kParametros + R"(,"cobs":[)" + gerada + "]}",
             De<TREZoPIXCobsConsultadas>()},
            {"CobsVConsultadas", std::string("{") + kParametros + R"(,"cobs":[)" + vGerada + "]}",
             De<TREZoPIXCobsVConsultadas>()}};
}

std::string Executar(const std::string& comando) {
    std::string saida;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(comando.c_str(), "r"), pclose);
    if (!p) return saida;
    char b[4096];
    while (size_t n = fread(b, 1, sizeof b, p.get())) saida.append(b, n);
    return saida;
}

// The value under a path ("cobs/0/pix/0/devolucoes/0/horario") and the
// object holding it.
json::TJSONObject& Pai(json::TJSONObject& raiz, const std::vector<std::string>& partes) {
    json::TJSONValue* v = nullptr;
    json::TJSONObject* o = &raiz;
    for (size_t i = 0; i + 1 < partes.size(); ++i) {
        if (v && v->IsArray()) v = &v->AsArray()[std::stoi(partes[i])];
        else v = o->Find(partes[i]);
        if (v->IsObject()) o = &v->AsObject();
    }
    return *o;
}

TEST(PixRespostas, CadaGrupoListaECampoQueADescricaoExigeEhRecusadoAusente) {
    const std::vector<TResposta> respostas = Respostas();
    const std::string pasta = xml::teste::PastaTeste("pix_grupos");
    json::TJSONArray corpos;
    for (const TResposta& r : respostas) {
        json::TJSONObject& o = corpos.AddObject();
        o.AddPair("esquema", r.Esquema);
        o.AddPair("json", r.Json);
    }
    const std::string arquivo = pasta + "/respostas.json";
    rtl::WriteFileBytes(arquivo, corpos.ToJSON());
    const std::string validador = std::string("python3 ") + QUARV_SOURCE_DIR + "/payments/pix/testing/validar_openapi.py ";
    const std::string descricao = std::string(QUARV_DATA_DIR) + "/referencia/pix/openapi.yaml ";
    // The answers are the API's, whole.
    ASSERT_EQ(std::system((validador + descricao + arquivo + " > " + pasta + "/validacao.txt 2>&1").c_str()), 0)
        << rtl::ReadFileBytes(pasta + "/validacao.txt");
    // Their properties, as the description has them.
    struct TPropriedade {
        bool Obrigatoria;
        std::string Tipo, Caminho;
    };
    std::map<size_t, std::vector<TPropriedade>> propriedades;
    std::map<std::string, int> obrigatorias;
    for (const std::string& linha : rtl::SplitString(Executar(validador + "--campos " + descricao + arquivo), "\n")) {
        const std::vector<std::string> c = rtl::SplitString(linha, "\t");
        if (c.size() != 4) continue;
        propriedades[std::stoul(c[0])].push_back({c[1] == "obrigatorio", c[2], c[3]});
        obrigatorias[c[2]] += c[1] == "obrigatorio";
    }
    ASSERT_EQ(propriedades.size(), respostas.size());
    for (const char* tipo : {"grupo", "lista", "campo"}) EXPECT_GT(obrigatorias[tipo], 0) << tipo;
    // As a PSP's answer is read.
    const TLeituraRespostaPIX leitura;
    for (size_t i = 0; i < respostas.size(); ++i) {
        const TResposta& r = respostas[i];
        r.Classe()->SetAsJSON(r.Json);   // the whole answer reads
        for (const TPropriedade& p : propriedades[i]) {
            const std::vector<std::string> partes = rtl::SplitString(p.Caminho, "/");
            const std::string nome = partes.back();
            const bool campo = p.Tipo == "campo";
            // Absent, null, and (a group or a list) a text in its place.
            for (int forma = 0; forma < (campo ? 2 : 3); ++forma) {
                if (forma == 1 && campo && !p.Obrigatoria) continue;   // an optional field's null is its own case
                SCOPED_TRACE(std::string(r.Esquema) + " " + p.Caminho +
                             (forma == 0 ? " ausente" : forma == 1 ? " nulo" : " texto"));
                json::TJSONObject o = json::TJSONObject::Parse(r.Json);
                json::TJSONObject& pai = Pai(o, partes);
                if (forma == 0) pai.Remove(nome);
                else pai.AddPair(nome, forma == 1 ? json::TJSONValue() : json::TJSONValue("x"));
                std::string erro;
                try {
                    r.Classe()->SetAsJSON(o.ToJSON());
                } catch (const EREZoPixException& e) {
                    erro = e.what();
                }
                if (forma == 2) {
                    EXPECT_NE(erro.find(" em " + nome + ": "), std::string::npos) << erro;
                } else if (!p.Obrigatoria) {
                    EXPECT_EQ(erro, "");
                } else if (campo) {
                    // An amount tells it is one.
                    EXPECT_TRUE(erro == "Campo ausente em " + nome || erro == "Valor ausente em " + nome) << erro;
                } else {
                    EXPECT_EQ(erro, (p.Tipo == "grupo" ? "Grupo ausente em " : "Lista ausente em ") + nome);
                }
            }
        }
    }
}

// The time a document of class T holds in a field once it read the JSON.
template <class T, rtl::TDateTime T::*Campo>
rtl::TDateTime Lido(const std::string& json) {
    T documento;
    documento.SetAsJSON(json);
    return documento.*Campo;
}

// Every provider's times read with their offsets: "Z", "-03:00" and "+00:00"
// give one instant. A time without an offset is read as its provider writes
// it: the central bank's API (every standard provider) keeps the clock time
// as written and no offset (bias -1); MercadoPago's documents are in UTC;
// Shipay's order API is on the station's clock (its created order's expiry
// is read against it). A time that cannot be read is refused naming its
// field, never taken as no time.
TEST(PixRespostas, AsHorasDeCadaProvedorSaoLidasComSeuFuso) {
    const rtl::TDateTime utc = rtl::EncodeDateTime(2026, 12, 17, 13, 5, 0, 0);
    // The instant in UTC a provider's reader gives for a text in the field.
    const struct {
        const char* Provedor;
        const char* Campo;
        std::function<rtl::TDateTime(const std::string&)> Ler;
        rtl::TDateTime SemFuso;   // "2026-12-17T13:05:00", as the provider writes it
    } provedores[] = {
        {"API do BC", "horario",
         [](const std::string& j) {
             TREZoPIX p;
             p.SetAsJSON(R"({"valor":"1.00",)" + j.substr(1));
             return p.horario_Bias == -1 ? p.horario : rtl::IncMinute(p.horario, p.horario_Bias);
         },
         utc},
        {"MercadoPago", "date_approved",
         [](const std::string& j) {
             TMercadoPagoPayment p;
             p.SetAsJSON(R"({"transaction_amount":1,)" + j.substr(1));
             return p.dateApproved;
         },
         utc},
        {"Shipay", "payment_date", Lido<TShipayOrderInfo, &TShipayOrderInfo::payment_date>, rtl::LocalToUTC(utc)},
        {"Shipay", "order_created_at", Lido<TShipayOrderData, &TShipayOrderData::order_created_at>,
         rtl::LocalToUTC(utc)},
        {"Shipay", "expiration_date", Lido<TShipayOrderCreated, &TShipayOrderCreated::expiration_date>,
         rtl::LocalToUTC(utc)},
    };
    for (const auto& p : provedores) {
        const auto json = [&](const std::string& t) { return std::string("{\"") + p.Campo + "\":\"" + t + "\"}"; };
        for (const char* t : {"2026-12-17T13:05:00Z", "2026-12-17T13:05:00.000Z", "2026-12-17T10:05:00.000-03:00",
                              "2026-12-17T10:05:00-03:00", "2026-12-17T13:05:00+00:00", "2026-12-17T14:05:00+01:00",
                              "2026-12-17 13:05:00z"})
            EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", p.Ler(json(t))), "17/12/2026 13:05:00")
                << p.Provedor << " " << p.Campo << " " << t;
        EXPECT_EQ(p.Ler(json("2026-12-17T13:05:00")), p.SemFuso) << p.Provedor << " " << p.Campo;
        for (const char* t : {"2026-12-17T25:05:00Z", "2026-02-30T10:05:00Z", "2026-12-17T13:05:00-0300",
                              "2026-12-17T13:05:00-03", "2026-12-17T13:05Z", "2026-12-17T13:05:00.Z",
                              "2026-12-17T13:05:00Z ", "2026-12-17T13:05:00 -03:00", "ontem"}) {
            try {
                (void)p.Ler(json(t));
                ADD_FAILURE() << p.Provedor << " " << p.Campo << " read " << t;
            } catch (const EREZoPixException& e) {
                EXPECT_EQ(std::string(e.what()), std::string("Data e hora inválida em ") + p.Campo + ": '" + t + "'")
                    << p.Provedor;
            }
        }
    }
}

}  // namespace

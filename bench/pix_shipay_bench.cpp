// A Shipay charge's three conversions (charge request to order, created
// order to generated charge, order information to complete charge), beside
// the same documents read and written with the JSON layer alone (every key
// copied by hand, no schema). The goal is the conversions within three times
// the plain JSON work.
#include <benchmark/benchmark.h>

#include <string>

#include "payments/pix/REZoPIXBRCode.h"
#include "payments/pix/REZoPIXPSPShipay.h"
#include "platform/json/Json.h"

using namespace quarv;

namespace {

// The raw literals keep the backslashes, so each item's valor is itself a JSON text that needs a
// second parse. The amounts agree: 2.5 x 7.5 + 1 x 18.75 = 37.50, the original value. order_ref
// has to stay the first entry of infoAdicionais, because SoCamadaJSON takes it by position.
std::string Pedido() {
    return R"({"calendario":{"expiracao":600},"devedor":{"cpf":"11144477735","nome":"Cliente Final"},)"
           R"("valor":{"original":"37.50"},"chave":"11222333000181","infoAdicionais":[)"
           R"({"nome":"order_ref","valor":"261217100000-1-4521"},{"nome":"wallet","valor":"pix"},)"
           R"({"nome":"item_1","valor":"{\"ean\": \"\", \"item_title\": \"CAL 20KG\", \"quantity\": 2.5, \"sku\": \"SC\", \"unit_price\": 7.5}"},)"
           R"({"nome":"item_2","valor":"{\"ean\": \"\", \"item_title\": \"AREIA\", \"quantity\": 1, \"sku\": \"M3\", \"unit_price\": 18.75}"}]})";
}

// The last part of the URL is the same id that Criada and Info carry as order_id, so the three
// texts speak of one order.
std::string CopiaECola() {
    TREZoPIXQRCodeDinamico q;
    q.SetMerchantName("Empresa Teste");
    q.SetMerchantCity("Curitiba");
    q.SetURL("api.shipay.example/qr/5a000001-1234-4abc-8def-000000001eef");
    return q.AsString();
}

// Built pair by pair instead of as a literal because qr_code_text is computed by CopiaECola. Both
// benchmarks call it before their loops, so this work is not timed.
std::string Criada() {
    json::TJSONObject o;
    o.AddPair("order_id", "5a000001-1234-4abc-8def-000000001eef");
    o.AddPair("status", "pending");
    o.AddPair("pix_dict_key", "11222333000181");
    o.AddPair("pix_psp", "Banco Falso");
    o.AddPair("qr_code", "data:image/png;base64,AAAA");
    o.AddPair("qr_code_text", CopiaECola());
    o.AddPair("wallet", "pix");
    return o.ToJSON();
}

// total_order and paid_amount are JSON numbers here, which is why SoCamadaJSON reads them with
// GetDouble and turns them back into text.
std::string Info() {
    return R"({"order_id":"5a000001-1234-4abc-8def-000000001eef","status":"approved","total_order":37.5,)"
           R"("wallet":"pix","pix_psp":"Banco Falso","created_at":"2026-12-17T10:00:00.000Z",)"
           R"("wallet_payment_id":"E1234567820261217100005a000001123","paid_amount":37.5,)"
           R"("payment_date":"2026-12-17T10:05:00.000Z"})";
}

void BM_ConversoesShipay(benchmark::State& state) {
    TREZoPSPShipay psp;
    const std::string pedido = Pedido(), criada = Criada(), info = Info();
    for (auto _ : state) {
        // One pass makes all three conversions, as one call of SoCamadaJSON does, so the times per
        // iteration compare directly. DoNotOptimize keeps the compiler from dropping results that
        // nobody reads.
        benchmark::DoNotOptimize(psp.PedidoParaOrder(pedido));
        benchmark::DoNotOptimize(psp.OrderCriadaParaCobGerada(criada));
        benchmark::DoNotOptimize(psp.OrderInfoParaCobCompleta(info));
    }
}
BENCHMARK(BM_ConversoesShipay);

// The same three documents read and rewritten with the JSON layer alone
// (a function of its own, so an instruction profile can count it apart).
[[gnu::noinline]] void SoCamadaJSON(const std::string& pedido, const std::string& criada, const std::string& info) {
        {
            const json::TJSONObject p = json::TJSONObject::Parse(pedido);
            json::TJSONObject o;
            // b, and itens after it, are filled completely before o receives its next key, so no
            // reference into o is used after o has grown again.
            json::TJSONObject& b = o.AddObject("buyer");
            b.AddPair("cpf_cnpj", p.GetObject("devedor")->GetString("cpf"));
            b.AddPair("email", "");
            b.AddPair("name", p.GetObject("devedor")->GetString("nome"));
            json::TJSONArray& itens = o.AddArray("items");
            for (const json::TJSONValue& v : *p.GetArray("infoAdicionais")) {
                const std::string nome = v.AsObject().GetString("nome");
                // rfind with position 0 can match only at the start, which makes it a prefix test:
                // order_ref and wallet are skipped, item_1 and item_2 go on.
                if (nome.rfind("item_", 0) != 0) continue;
                // The second parse: valor is a string holding the item's own document.
                const json::TJSONObject i = json::TJSONObject::Parse(v.AsObject().GetString("valor"));
                json::TJSONObject& n = itens.AddObject();
                for (const char* k : {"ean", "item_title", "quantity", "sku", "unit_price"}) n.AddPair(k, i.Get(k));
            }
            o.AddPair("order_ref", p.GetArray("infoAdicionais")->operator[](0).AsObject().GetString("valor"));
            o.AddPair("pix_dict_key", p.GetString("chave"));
            // The request has the total as text and the order wants a number: "37.50" becomes
            // 37.5.
            o.AddPair("total", json::TJSONValue(std::stod(p.GetObject("valor")->GetString("original"))));
            o.AddPair("wallet", "pix");
            benchmark::DoNotOptimize(o.ToJSON());
        }
        {
            const json::TJSONObject c = json::TJSONObject::Parse(criada);
            json::TJSONObject g;
            // A constant, since the created order carries no expiry to copy.
            g.AddObject("calendario").AddPair("expiracao", 3600);
            g.AddPair("txid", c.GetString("order_id"));
            g.AddPair("status", "ATIVA");
            g.AddPair("pixCopiaECola", c.GetString("qr_code_text"));
            g.AddPair("chave", c.GetString("pix_dict_key"));
            json::TJSONArray& a = g.AddArray("infoAdicionais");
            // The same key serves as the entry's nome and as the place its valor is read from.
            for (const char* k : {"order_id", "wallet", "pix_psp"}) {
                json::TJSONObject& i = a.AddObject();
                i.AddPair("nome", k);
                i.AddPair("valor", c.GetString(k));
            }
            benchmark::DoNotOptimize(g.ToJSON());
        }
        {
            const json::TJSONObject i = json::TJSONObject::Parse(info);
            json::TJSONObject c;
            c.AddObject("calendario").AddPair("criacao", i.GetString("created_at"));
            c.AddPair("txid", i.GetString("order_id"));
            c.AddPair("status", "CONCLUIDA");
            // std::to_string writes six decimals, so 37.5 goes out as "37.500000".
            c.AddObject("valor").AddPair("original", std::to_string(i.GetDouble("total_order")));
            json::TJSONObject& p = c.AddArray("pix").AddObject();
            p.AddPair("endToEndId", i.GetString("order_id"));
            p.AddPair("valor", std::to_string(i.GetDouble("paid_amount")));
            p.AddPair("horario", i.GetString("payment_date"));
            benchmark::DoNotOptimize(c.ToJSON());
        }
}

void BM_SoCamadaJSON(benchmark::State& state) {
    const std::string pedido = Pedido(), criada = Criada(), info = Info();
    for (auto _ : state) SoCamadaJSON(pedido, criada, info);
}
BENCHMARK(BM_SoCamadaJSON);

}  // namespace

BENCHMARK_MAIN();

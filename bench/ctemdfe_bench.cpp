// CT-e and MDF-e documents of many keys: reading (our grouped-tag reader
// filling the tree, beside libxml2 parsing the same text into its tree) and
// writing (our writer with its rules and alerts, beside the same elements
// written straight with the XML layer's writer). Counters: the medians of
// both times and of their ratio (ours over the plain path).
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>
#include <vector>

#include "bench/lado_a_lado.h"
#include "fiscal/cte/pcteCTeR.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/mdfe/pmdfeMDFeR.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"
#include "platform/rtl/DateTime.h"
#include "platform/xml/XmlWriter.h"

namespace {

using namespace quarv;

std::string Chave(int modelo, int numero) {
    return MontarChaveAcesso(35, rtl::EncodeDate(2024, 5, 1), "33000167000101", 1, numero, 1, 1000000 + numero, modelo);
}

void Manifesto(mdfe::TMDFe& m) {
    using namespace quarv::mdfe;
    m.infMDFe.versao = 3;
    m.ide.cUF = 35;
    m.ide.tpEmit = emCargaPropria;
    m.ide.mod = "58";
    m.ide.serie = 1;
    m.ide.nMDF = 1;
    m.ide.cMDF = 12345678;
    m.ide.dhEmi = rtl::EncodeDate(2024, 5, 2) + 0.5;
    m.ide.verProc = "QUARVERP";
    m.ide.UFIni = "SP";
    m.ide.UFFim = "RJ";
    auto& c = m.ide.infMunCarrega.New();
    c.cMunCarrega = 3550308;
    c.xMunCarrega = "Sao Paulo";
    m.emit.CNPJCPF = "11222333000181";
    m.emit.IE = "123456789110";
    m.emit.xNome = "Transportes";
    m.emit.enderEmit.xLgr = "Rua";
    m.emit.enderEmit.nro = "1";
    m.emit.enderEmit.xBairro = "Centro";
    m.emit.enderEmit.cMun = 3550308;
    m.emit.enderEmit.xMun = "Sao Paulo";
    m.emit.enderEmit.UF = "SP";
    m.rodo.veicTracao.placa = "ABC1D23";
    m.rodo.veicTracao.tara = 8000;
    m.rodo.veicTracao.condutor.New() = {"Motorista", "11144477735"};
    int n = 0;
    for (int cidade = 0; cidade < 50; ++cidade) {
        auto& d = m.infDoc.infMunDescarga.New();
        d.cMunDescarga = 3304557;
        d.xMunDescarga = "Rio de Janeiro";
        for (int k = 0; k < 200; ++k) d.infNFe.New().chNFe = Chave(55, ++n);
    }
    m.tot.qNFe = n;
    m.tot.vCarga = 1e6;
    m.tot.qCarga = 25000;
}

void Conhecimento(cte::TCTe& c) {
    using namespace quarv::cte;
    c.infCte.versao = 4;
    c.ide.cUF = 35;
    c.ide.cCT = 12345678;
    c.ide.CFOP = 5353;
    c.ide.natOp = "Transporte";
    c.ide.mod = 57;
    c.ide.serie = 1;
    c.ide.nCT = 1;
    c.ide.dhEmi = rtl::EncodeDate(2024, 5, 2) + 0.5;
    c.ide.verProc = "QUARVERP";
    c.ide.cMunEnv = c.ide.cMunIni = 3550308;
    c.ide.cMunFim = 3304557;
    c.ide.xMunEnv = c.ide.xMunIni = "Sao Paulo";
    c.ide.xMunFim = "Rio de Janeiro";
    c.ide.UFEnv = c.ide.UFIni = "SP";
    c.ide.UFFim = "RJ";
    c.emit.CNPJ = "11222333000181";
    c.emit.IE = "123456789110";
    c.emit.xNome = "Transportes";
    c.emit.enderEmit.xLgr = "Rua";
    c.emit.enderEmit.nro = "1";
    c.emit.enderEmit.xBairro = "Centro";
    c.emit.enderEmit.cMun = 3550308;
    c.emit.enderEmit.xMun = "Sao Paulo";
    c.emit.enderEmit.UF = "SP";
    c.rem.CNPJCPF = "33000167000101";
    c.rem.xNome = "Remetente";
    c.rem.enderReme.xLgr = "Rua";
    c.rem.enderReme.nro = "2";
    c.rem.enderReme.xBairro = "Centro";
    c.rem.enderReme.cMun = 3550308;
    c.rem.enderReme.xMun = "Sao Paulo";
    c.rem.enderReme.UF = "SP";
    c.vPrest.vTPrest = c.vPrest.vRec = rtl::Currency(1500);
    c.infCTeNorm.infCarga.vCarga = rtl::Currency(100000);
    c.infCTeNorm.infCarga.proPred = "Diversos";
    for (int k = 1; k <= 2000; ++k) c.infCTeNorm.infDoc.infNFe.New().chave = Chave(55, k);
    c.infCTeNorm.rodo.RNTRC = "12345678";
}

// The elements of a text as events for the plain writer.
struct TEvento {
    enum { Abre, Atributo, Texto, Fecha } Tipo;
    std::string Nome, Valor;
};

void Eventos(xmlNodePtr n, std::vector<TEvento>& ev) {
    for (; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE) {
            ev.push_back({TEvento::Abre, reinterpret_cast<const char*>(n->name), {}});
            for (xmlAttrPtr a = n->properties; a; a = a->next) {
                xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
                ev.push_back({TEvento::Atributo, reinterpret_cast<const char*>(a->name), reinterpret_cast<const char*>(v)});
                xmlFree(v);
            }
            if (n->nsDef && n->nsDef->href)
                ev.push_back({TEvento::Atributo, "xmlns", reinterpret_cast<const char*>(n->nsDef->href)});
            Eventos(n->children, ev);
            ev.push_back({TEvento::Fecha, {}, {}});
        } else if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            ev.push_back({TEvento::Texto, {}, reinterpret_cast<const char*>(n->content)});
        }
    }
}

std::vector<TEvento> EventosDe(const std::string& texto) {
    std::vector<TEvento> ev;
    xmlDocPtr d = xmlReadMemory(texto.data(), static_cast<int>(texto.size()), nullptr, nullptr, XML_PARSE_NONET);
    Eventos(xmlDocGetRootElement(d), ev);
    xmlFreeDoc(d);
    return ev;
}

size_t EscreverDireto(const std::vector<TEvento>& ev) {
    xml::TXmlWriter w(1 << 20);
    for (const auto& e : ev) {
        switch (e.Tipo) {
            case TEvento::Abre: w.StartElement(e.Nome); break;
            case TEvento::Atributo: w.Attribute(e.Nome, e.Valor); break;
            case TEvento::Texto: w.Text(e.Valor); break;
            case TEvento::Fecha: w.EndElement(); break;
        }
    }
    return w.Result().size();
}

bench::TTempo Libxml2(const std::string& texto) {
    return bench::Medir([&] {
        xmlDocPtr d = xmlReadMemory(texto.data(), static_cast<int>(texto.size()), nullptr, nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(d);
        xmlFreeDoc(d);
    });
}

void BM_MDFe10000Chaves_Ler(benchmark::State& state) {
    mdfe::TMDFe m;
    Manifesto(m);
    mdfe::TMDFeW w(m);
    w.GerarXml();
    const std::string texto = w.Gerador.ArquivoFormatoXML();
    for (auto _ : state) {
        bench::LadoALado(state, 9, "leitor", [&](int) {
            return bench::Medir([&] {
                mdfe::TMDFe lido;
                mdfe::TMDFeR r(lido);
                r.LerXml(texto);
                if (lido.infDoc.infMunDescarga.Count() != 50 || lido.infDoc.infMunDescarga[49].infNFe.Count() != 200)
                    state.SkipWithError("leitura incompleta");
            });
        }, "libxml2", [&](int) { return Libxml2(texto); });
    }
}
BENCHMARK(BM_MDFe10000Chaves_Ler)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MDFe10000Chaves_Escrever(benchmark::State& state) {
    mdfe::TMDFe m;
    Manifesto(m);
    mdfe::TMDFeW w(m);
    w.GerarXml();
    const auto ev = EventosDe(w.Gerador.ArquivoFormatoXML());
    for (auto _ : state) {
        bench::LadoALado(state, 9, "escritor", [&](int) {
            return bench::Medir([&] { w.GerarXml(); benchmark::DoNotOptimize(w.Gerador.ArquivoFormatoXML().size()); });
        }, "xml_direto", [&](int) { return bench::Medir([&] { benchmark::DoNotOptimize(EscreverDireto(ev)); }); });
    }
}
BENCHMARK(BM_MDFe10000Chaves_Escrever)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CTe2000Chaves_Ler(benchmark::State& state) {
    cte::TCTe c;
    Conhecimento(c);
    cte::TCTeW w(c);
    w.GerarXml();
    const std::string texto = w.Gerador.ArquivoFormatoXML();
    for (auto _ : state) {
        bench::LadoALado(state, 15, "leitor", [&](int) {
            return bench::Medir([&] {
                cte::TCTe lido;
                cte::TCTeR r(lido);
                r.LerXml(texto);
                if (lido.infCTeNorm.infDoc.infNFe.Count() != 2000) state.SkipWithError("leitura incompleta");
            });
        }, "libxml2", [&](int) { return Libxml2(texto); });
    }
}
BENCHMARK(BM_CTe2000Chaves_Ler)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CTe2000Chaves_Escrever(benchmark::State& state) {
    cte::TCTe c;
    Conhecimento(c);
    cte::TCTeW w(c);
    w.GerarXml();
    const auto ev = EventosDe(w.Gerador.ArquivoFormatoXML());
    for (auto _ : state) {
        bench::LadoALado(state, 15, "escritor", [&](int) {
            return bench::Medir([&] { w.GerarXml(); benchmark::DoNotOptimize(w.Gerador.ArquivoFormatoXML().size()); });
        }, "xml_direto", [&](int) { return bench::Medir([&] { benchmark::DoNotOptimize(EscreverDireto(ev)); }); });
    }
}
BENCHMARK(BM_CTe2000Chaves_Escrever)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

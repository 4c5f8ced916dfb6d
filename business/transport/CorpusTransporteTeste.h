#pragma once
// For the tests of the transport registers' imports: generated documents
// filed as the authority returns them, or changed. Include only from
// *_test.cpp files.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/ImportacaoArquivosTeste.h"
#include "common/MenuPrincipalTeste.h"
#include "framework/CadastroTeste.h"
#include "framework/LinhasDasTabelas.h"
#include "platform/xml/testing/CamposObrigatorios.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Forms.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/CorpusGerado.h"

namespace quarv::teste {

// How a transport document is filed in its authorisation.
struct TProtocoloTransporte {
    std::string Prefixo;   // of its Id: "CTe", "MDFe"
    std::string Proc, Prot, Chave, Versao, Ns;
};
inline const TProtocoloTransporte ProtocoloCTe{"CTe", "cteProc", "protCTe", "chCTe", "4.00", "cte"};
inline const TProtocoloTransporte ProtocoloCTeOS{"CTe", "cteOSProc", "protCTe", "chCTe", "4.00", "cte"};
inline const TProtocoloTransporte ProtocoloMDFe{"MDFe", "mdfeProc", "protMDFe", "chMDFe", "3.00", "mdfe"};

// A generated document in its authorisation (or bare), in the encoding it
// came in, written beside it.
inline std::string NoProtocolo(const std::string& arquivo, const TProtocoloTransporte& p, bool autorizado) {
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    std::string doc = xml::TextoXmlEmUtf8(bytes);
    if (doc.rfind("<?xml", 0) == 0) doc = doc.substr(doc.find("?>") + 2);
    const size_t id = doc.find("Id=\"" + p.Prefixo);
    const std::string chave = id == std::string::npos ? std::string(44, '0') : doc.substr(id + 4 + p.Prefixo.size(), 44);
    // The protocol's digest is the signature's (the imports hold them together).
    const size_t dv = doc.find("<DigestValue>");
    const std::string digest = dv == std::string::npos ? "" : doc.substr(dv + 13, doc.find("</DigestValue>", dv) - dv - 13);
    if (autorizado)
        doc = "<" + p.Proc + " versao=\"" + p.Versao + "\" xmlns=\"http://www.portalfiscal.inf.br/" + p.Ns + "\">" + doc +
              "<" + p.Prot + " versao=\"" + p.Versao + "\"><infProt><tpAmb>2</tpAmb><verAplic>SP-TESTE</verAplic><" +
              p.Chave + ">" + chave + "</" + p.Chave +
              "><dhRecbto>2026-12-15T10:35:00-03:00</dhRecbto><nProt>135260000000001</nProt><digVal>" + digest +
              "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso</xMotivo></infProt></" +
              p.Prot + "></" + p.Proc + ">";
    const std::string a = arquivo.substr(0, arquivo.size() - 4) + (autorizado ? "-proc.xml" : "-" + p.Ns + ".xml");
    rtl::WriteFileBytes(a, xml::teste::Codificado(doc, xml::teste::CodificacaoDe(bytes)));
    return a;
}

// A generated document with a text changed and another key (its last
// character turned, in the Id and the signature's reference alike), written
// as `arquivo` in UTF-8.
inline bool Trocado(const std::string& origem, const std::string& arquivo, const std::string& de, const std::string& para,
             const std::string& prefixo) {
    std::string texto = xml::TextoXmlEmUtf8(rtl::ReadFileBytes(origem));
    if (texto.rfind("<?xml", 0) == 0) texto = texto.substr(texto.find("?>") + 2);
    const size_t p = texto.find(de), id = texto.find("Id=\"" + prefixo);
    if (p == std::string::npos || id == std::string::npos) return false;
    texto.replace(p, de.size(), para);
    // The key everywhere it is written (the Id and the signature's reference).
    const std::string chave = texto.substr(id + 4 + prefixo.size(), 44);
    std::string outra = chave;
    outra.back() = outra.back() == '0' ? '1' : '0';
    for (size_t k = 0; (k = texto.find(chave, k)) != std::string::npos; k += outra.size()) texto.replace(k, chave.size(), outra);
    rtl::WriteFileBytes(arquivo, texto);
    return true;
}

// The number of a text of the document ("1234.50"), 0 when absent.
inline double NumeroDoTexto(const xml::TXmlNode& n) { return n ? std::stod(n.Text()) : 0; }
// A number as a query gives it ("1234,50"); 0 for none.
inline double NumeroDoBanco(const std::string& s) {
    std::string t = s;
    for (char& c : t)
        if (c == ',') c = '.';
    return t.empty() ? 0 : std::stod(t);
}

// The row (its ID) a document of a batch became: by its key, or, one filed
// without its protocol, by its number; "" for none, which fails the test
// unless the user declined it (and a declined one with a row fails it).
inline std::string LinhaDoImportado(db::TIBDatabase& bd, const std::string& tabela, const std::string& colunaChave,
                                    const std::string& chave, const std::string& numero, bool semProtocolo,
                                    bool recusado) {
    const std::string id = Valor(bd, "select ID from " + tabela + " where " +
                                         (semProtocolo ? "NUMERO = " + numero : colunaChave + " = '" + chave + "'"));
    if (recusado) {
        EXPECT_EQ(id, "") << "declined, yet recorded";
        return {};
    }
    if (id.empty()) ADD_FAILURE() << "a sound document not recorded";
    return id;
}

// A register's window opened from the program's menu (its item `Item`,
// its screens registered by `Registrar`) for its import, as a user opens
// it: `Base` the module's fixture (its `bd` and `dialogs`), `Form` the
// window, whose import button is btnImportarNFe.
template <class Base, class Form, void (*Registrar)(), const char* Item>
class TImportacaoPelaJanela : public Base {
protected:
    std::unique_ptr<TSessaoDeJanelas> sessao;
    Form* form = nullptr;
    void SetUp() override {
        Base::SetUp();
        sessao = std::make_unique<TSessaoDeJanelas>(this->bd);
        NovoMenuPrincipal([] { Registrar(); })->Item(Item)->Click();
        form = ui::Screen().FindForm<Form>();
    }
    void TearDown() override {
        ui::Free(form);
        sessao.reset();
        Base::TearDown();
    }
    void importar(const std::vector<std::string>& arquivos, const std::function<void()>& perguntas) {
        ImportarPelaJanela(*this->dialogs, arquivos, perguntas, [&] { form->btnImportarNFe->Click(); });
    }
    // Each forbidden mutation chosen alone, in its authorisation: refused
    // naming what it changed, no table changed from `depois`. How many.
    int RecusarMutacoes(const std::vector<xml::teste::TDocumentoGerado>& mutacoes, const TProtocoloTransporte& p,
                        const std::map<std::string, long long>& depois) {
        int recusadas = 0;
        for (const auto& m : mutacoes) {
            SCOPED_TRACE(m.Arquivo + " " + m.Tipo + " " + m.Campo);
            const std::string a = NoProtocolo(m.Arquivo, p, true);
            importar({a}, [&] {
                this->dialogs->ExpectMessage("Ocorreu um erro ao carregar o arquivo " + a + "\r\rMensagem: ", ui::mrYes)
                    .ExpectMessage("Importação concluída. 0 registros importados", ui::mrOk);
            });
            EXPECT_TRUE(xml::teste::Nomeia(UltimaRecusa(*this->dialogs), m.Campo)) << UltimaRecusa(*this->dialogs);
            EXPECT_EQ(TabelasMudadas(depois, LinhasDasTabelas(this->bd)), "");
            ++recusadas;
        }
        return recusadas;
    }
};

}  // namespace quarv::teste

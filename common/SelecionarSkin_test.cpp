#include "common/SelecionarSkin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "common/AssinaturaTeste.h"
#include "common/CRC.h"
#include "common/Funcoes.h"
#include "common/PastasTeste.h"
#include "platform/net/testing/TestServer.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Zip.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

// The maker's web server on loopback: the link list and the files it names,
// each with its signature under the key the update routine is given.
class DownloadsFabricante : public ui::UiTest, public teste::TPastasTemporarias {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        rtl::WriteFileBytes(raiz + "/chave.pem", chave.PublicaPem());
        rtl::WriteFileBytes(raiz + "/autoridade.pem", net::teste::TServidorTeste::Autoridade().CertPem);
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteString("Atualizador", "ChavePublica", raiz + "/chave.pem");
        ini.WriteString("ServicosWeb", "Endereco", servidor.Url(""));
        ini.WriteString("ServicosWeb", "Autoridades", raiz + "/autoridade.pem");
        ini.WriteString("ServicosWeb", "SuporteRemoto", "suporte.sh");
        ini.UpdateFile();
        servidor.Rota("GET", "/ws/links.txt", [this](const net::teste::TRequisicaoTeste&) {
            net::teste::TRespostaTeste r;
            r.Corpo = links;
            return r;
        });
        for (const char* caminho : {"/arquivos/skins.zip", "/arquivos/suporte"}) {
            servidor.Rota("GET", caminho, [this, caminho](const net::teste::TRequisicaoTeste&) {
                ++baixados[caminho];
                net::teste::TRespostaTeste r;
                r.Corpo = arquivos[caminho];
                return r;
            });
            servidor.Rota("GET", std::string(caminho) + ".sig", [this, caminho](const net::teste::TRequisicaoTeste&) {
                net::teste::TRespostaTeste r;
                r.Corpo = assinaturas.count(caminho) ? assinaturas[caminho] : chave.Assinar(arquivos[caminho]);
                return r;
            });
        }
    }
    // Publishes a file at the path; the link list gets its URL and CRC.
    // Says whether the lower-case CRC asked for differs from the real one (a
    // CRC of digits only has no letter case to differ in).
    bool Publicar(const char* secao, const char* caminho, const std::string& bytes, bool crcMinusculo = false) {
        arquivos[caminho] = bytes;
        rtl::WriteFileBytes(raiz + "/crc", bytes);
        const std::string real = TextoHash(CalcularHashArquivo(raiz + "/crc"));
        const std::string crc = crcMinusculo ? rtl::LowerCase(real) : real;
        links += std::string("[") + secao + "]\r\nURL=" + servidor.Url(caminho) + "\r\nCRC32=" + crc + "\r\n";
        return crc != real;
    }
    std::string Zip(std::initializer_list<const char*> nomes) {
        const std::string z = raiz + "/montado.zip";
        {
            rtl::TZipWriter w(z);
            for (const char* n : nomes) w.AddData(n, std::string("skin ") + n);
            w.Close();
        }
        return rtl::ReadFileBytes(z);
    }
    std::string Mensagem(const std::function<void()>& f) {
        try {
            f();
        } catch (const rtl::Exception& e) {
            return e.Message();
        }
        return "";
    }
    teste::TChaveAssinatura chave;
    std::string links;
    std::map<std::string, std::string> arquivos, assinaturas;
    std::map<std::string, int> baixados;
    net::teste::TServidorTeste servidor;
};

TEST_F(DownloadsFabricante, SkinsAreExtractedIntoTheirFolderOnlyWithTheListedCrcAndAValidSignature) {
    auto* f = ui::New<TFormSelecionarSkin>(nullptr);
    EXPECT_EQ(f->lbSkins->Count(), 0);
    Publicar("Skins", "/arquivos/skins.zip", Zip({"Skins/Azul.skn", "Skins/Verde.skn"}));
    f->FazerDownload();
    ASSERT_EQ(f->lbSkins->Count(), 2);
    EXPECT_EQ(f->lbSkins->Items()[0], "Azul.skn");
    EXPECT_EQ(rtl::ReadFileBytes(PastaDados() + "Skins/Verde.skn"), "skin Skins/Verde.skn");
    // Names without the folder go into it too.
    links.clear();
    Publicar("Skins", "/arquivos/skins.zip", Zip({"Rosa.skn"}));
    f->FazerDownload();
    EXPECT_TRUE(rtl::FileExists(PastaDados() + "Skins/Rosa.skn"));
    EXPECT_FALSE(rtl::FileExists(PastaAplicacao() + "Rosa.skn"));
    // A CRC differing only in letter case, a bad signature, an empty CRC.
    links.clear();
    for (int i = 0; !Publicar("Skins", "/arquivos/skins.zip", Zip({("Skins/Cinza" + std::to_string(i) + ".skn").c_str()}), true);
         ++i)
        links.clear();
    EXPECT_EQ(Mensagem([&] { f->FazerDownload(); }), "Erro no download do arquivo. Tente novamente");
    links.clear();
    Publicar("Skins", "/arquivos/skins.zip", Zip({"Skins/Cinza.skn"}));
    assinaturas["/arquivos/skins.zip"] = chave.Assinar("outra coisa");
    EXPECT_EQ(Mensagem([&] { f->FazerDownload(); }), "Erro no download do arquivo. Tente novamente");
    EXPECT_FALSE(rtl::FileExists(PastaDados() + "Skins/Cinza.skn"));
    links = "[Skins]\r\nURL=" + servidor.Url("/arquivos/skins.zip") + "\r\nCRC32=\r\n";
    EXPECT_EQ(Mensagem([&] { f->FazerDownload(); }), "Erro ao obter os parâmetros do servidor");
    EXPECT_EQ(f->lbSkins->Count(), 3);
    EXPECT_TRUE(rtl::FindFiles(rtl::GetTempDir(), "Skins.zip").empty()) << "nothing left in the shared folder";
    ui::Free(f);
}

TEST_F(DownloadsFabricante, TheRemoteSupportToolIsDownloadedOnceAndStarted) {
    const std::string marca = raiz + "/iniciado";
    Publicar("TeamViewer", "/arquivos/suporte", "#!/bin/sh\necho ok >> \"" + marca + "\"\n");
    auto esperarMarca = [&](size_t linhas) {
        for (int i = 0; i < 200 && (!rtl::FileExists(marca) || rtl::ReadFileBytes(marca).size() < 3 * linhas); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return rtl::FileExists(marca) ? rtl::ReadFileBytes(marca).size() / 3 : 0;
    };
    dialogs->ExpectMessage("ACESSO REMOTO", ui::mrCancel);
    AtivarSuporteRemoto();
    EXPECT_EQ(baixados["/arquivos/suporte"], 0);
    dialogs->ExpectMessage("Se solicitado por um de nossos atendentes", ui::mrOk);
    AtivarSuporteRemoto();
    EXPECT_EQ(baixados["/arquivos/suporte"], 1);
    EXPECT_EQ(ArquivoSuporteRemoto(), PastaDados() + "suporte.sh");
    EXPECT_EQ(esperarMarca(1), 1u);
    // Present with the right CRC: started with no download.
    dialogs->ExpectMessage("ACESSO REMOTO", ui::mrOk);
    AtivarSuporteRemoto();
    EXPECT_EQ(baixados["/arquivos/suporte"], 1);
    EXPECT_EQ(esperarMarca(2), 2u);
    // A tool changed on disk is fetched again; one that fails its check is
    // neither kept nor started.
    rtl::WriteFileBytes(ArquivoSuporteRemoto(), "#!/bin/sh\nexit 1\n");
    assinaturas["/arquivos/suporte"] = chave.Assinar("outra");
    dialogs->ExpectMessage("ACESSO REMOTO", ui::mrOk);
    EXPECT_EQ(Mensagem([] { AtivarSuporteRemoto(); }), "Erro no download do arquivo. Tente novamente");
    EXPECT_EQ(baixados["/arquivos/suporte"], 2);
    EXPECT_FALSE(rtl::FileExists(ArquivoSuporteRemoto() + ".novo"));
}

class SelecaoSkin : public ui::UiTest, public teste::TPastasTemporarias {};

TEST_F(SelecaoSkin, ClickingPreviewsTickingActivatesAndOkWritesTheDatabasesSection) {
    quarv::vigia::ComoAdministrador([&] {
        rtl::ForceDirectories(PastaAplicacao() + "Skins");
        for (const char* n : {"Azul.skn", "Verde.skn", "leia-me.txt"}) rtl::WriteFileBytes(PastaAplicacao() + "Skins/" + n, "x");
    });
    {
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteString("Configurações", "Skin", "Verde.skn");
        ini.UpdateFile();
    }
    std::vector<std::string> chamadas;
    TSkinData motor{[&](const std::string& a) { chamadas.push_back("carregar " + rtl::ExtractFileName(a)); },
                    [&] { chamadas.push_back("desativar"); }};
    dialogs->ExpectModal("FormSelecionarSkin", [&](ui::TCustomForm& f) {
        auto& d = static_cast<TFormSelecionarSkin&>(f);
        ASSERT_EQ(d.lbSkins->Count(), 2);
        EXPECT_EQ(d.SkinSelecionada(), "Verde.skn") << "the general key is the default";
        EXPECT_FALSE(d.AtivarSkins());
        EXPECT_FALSE(d.lbSkins->Enabled());
        d.lbSkins->SetItemIndex(-1);
        d.cbAtivarSkins->Toggle();
        EXPECT_TRUE(d.lbSkins->Enabled());
        EXPECT_EQ(d.SkinSelecionada(), "Azul.skn") << "the first when none is selected";
        d.lbSkins->UserSelect(1);
        d.cbAtivarSkins->Toggle();
        EXPECT_FALSE(d.lbSkins->Enabled());
        d.cbAtivarSkins->Toggle();
        d.btnOk->Click();
    });
    SelecionarSkin(motor);
    EXPECT_EQ(chamadas, (std::vector<std::string>{"desativar", "carregar Azul.skn", "carregar Verde.skn", "desativar",
                                                  "desativar", "carregar Verde.skn"}));
    rtl::TIniFile ini(ArquivoIniUsuario());
    EXPECT_EQ(ini.ReadString(".Configurações", "Skin", ""), "Verde.skn");
    EXPECT_TRUE(ini.ReadBool(".Configurações", "AtivarSkins", false));
    EXPECT_FALSE(ini.ReadBool("Configurações", "AtivarSkins", false)) << "the general section is not written";
    // Cancel writes nothing.
    dialogs->ExpectModal("FormSelecionarSkin", [](ui::TCustomForm& f) {
        auto& d = static_cast<TFormSelecionarSkin&>(f);
        EXPECT_TRUE(d.AtivarSkins());
        d.cbAtivarSkins->Toggle();
        d.btnCancelar->Click();
    });
    SelecionarSkin(motor);
    EXPECT_TRUE(rtl::TIniFile(ArquivoIniUsuario()).ReadBool(".Configurações", "AtivarSkins", false));
}

}  // namespace

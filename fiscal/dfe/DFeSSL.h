#pragma once
// TDFeSSL: the signing, validation and HTTP layer of a fiscal-document
// component, as far as the configuration reaches it: the settings the
// configuration pushes into it the moment they change. The signing and
// transport operations are added by the layer that sends the documents.
#include <cstdint>
#include <string>

namespace quarv {

enum TSSLLib : uint8_t { libNone, libOpenSSL, libCapicom, libCapicomDelphiSoap, libWinCrypt, libCustom };
enum TSSLCryptLib : uint8_t { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum TSSLHttpLib : uint8_t { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum TSSLXmlSignLib : uint8_t { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
enum TSSLType : uint8_t {
    LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_TLSv1_3, LT_SSHv2
};

class TDFeSSL {
public:
    virtual ~TDFeSSL() = default;

    std::string URLPFX;
    std::string ArquivoPFX;
    std::string DadosPFX;
    std::string NumeroSerie;
    std::string Senha;
    std::string NameSpaceURI;
    std::string ProxyHost;
    std::string ProxyPort;
    std::string ProxyUser;
    std::string ProxyPass;
    int TimeOut = 5000;
    bool TimeOutPorThread = false;
    TSSLType SSLType = LT_TLSv1_2;
    TSSLCryptLib SSLCryptLib = cryNone;
    TSSLHttpLib SSLHttpLib = httpNone;
    TSSLXmlSignLib SSLXmlSignLib = xsNone;
    // CNPJ of the loaded certificate ("" when none is loaded).
    std::string CertCNPJ;
};

}  // namespace quarv

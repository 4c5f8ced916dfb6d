#pragma once
// For the tests: a fake XML vault on 127.0.0.1 (HTTPS) that keeps every
// document posted to its upload path and answers with the statuses a test
// scripts (200 with a JSON message by default), and the settings that point
// the process's vault client at it. Include only from *_test.cpp files.
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "business/invoices/issuing/CofreSIEGWS.h"
#include "business/invoices/issuing/IntegracaoSIEG.h"
#include "platform/net/Http.h"
#include "platform/net/testing/TestServer.h"

namespace quarv::teste {

class TCofreSIEGFalso {
public:
    struct TRecebido {
        std::string ApiKey, Email, ContentType, Corpo;
    };

    // opcoes: the server's (an issuer of the test's own for its certificate).
    explicit TCofreSIEGFalso(net::teste::TOpcoesServidorTeste opcoes = {}) : servidor_(std::move(opcoes)) {
        servidor_.Rota("POST", "/aws/api-xml.ashx", [this](const net::teste::TRequisicaoTeste& r) {
            std::lock_guard<std::mutex> g(m_);
            recebidos_.push_back({r.Parametro("apikey"), r.Parametro("email"), r.Cabecalho("Content-Type"), r.Corpo});
            net::teste::TRespostaTeste resp;
            resp.ContentType = "application/json";
            if (!roteiro_.empty()) {
                resp.Status = roteiro_.front();
                roteiro_.pop_front();
            }
            resp.Corpo = resp.Status < 300 ? R"({"Message":"Xml armazenado com sucesso"})"
                                           : R"({"Message":"","Error":{"Status":"Falha","Message":"Erro interno"}})";
            return resp;
        });
    }

    // The address template of this fake (the value of "sieg.url").
    std::string URLBase() const { return servidor_.Url("/aws/api-xml.ashx") + "?apikey=%TokenAPI%&email=%Email%"; }
    // The next answers' statuses, in order.
    void Roteiro(std::vector<int> status) {
        std::lock_guard<std::mutex> g(m_);
        roteiro_.insert(roteiro_.end(), status.begin(), status.end());
    }
    std::vector<TRecebido> Recebidos() const {
        std::lock_guard<std::mutex> g(m_);
        return recebidos_;
    }
    // The process's client made again from the settings and told to trust
    // this fake's certificate.
    static void Preparar(db::TIBDatabase* bd) {
        TIntegracaoSIEG::SetDatabase(bd);
        ObterCofreSIEG().HTTP().AddTrustedAuthorities(net::teste::TServidorTeste::Autoridade().CertPem);
    }

private:
    net::teste::TServidorTeste servidor_;
    mutable std::mutex m_;
    std::vector<TRecebido> recebidos_;
    std::deque<int> roteiro_;
};

}  // namespace quarv::teste

#pragma once

#include <string>
#include <vector>

namespace holdara::bench {

// A synthetic captured positions page in the shapes the broker's answers
// take: a context answer with assets and balances, account objects holding
// position lists under the different list keys, detail sub-objects, money
// texts, the same holdings repeated across answers, and the page's text.
struct GeneratedCapture {
    std::vector<std::string> answers;  // the answer bodies, in capture order
    std::string pageText;
    std::string pageJson;  // the captured page as the page-read script writes it
};

// `answers` answers of about `answerBytes` bytes each; the same seed gives the same page.
GeneratedCapture generateCapture(int answers, size_t answerBytes, unsigned seed = 7);

// A page shaped like a real positions page: answers of about `answerBytes`
// bytes that are mostly other data (orders, quotes, nested settings, price
// history), with `holdings` holdings spread over a few accounts and repeated
// across several answers; the same seed gives the same page.
GeneratedCapture generateRealisticCapture(int answers, size_t answerBytes, int holdings = 300,
                                          unsigned seed = 11);

}  // namespace holdara::bench
